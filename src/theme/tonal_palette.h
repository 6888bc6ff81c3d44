#pragma once

#include "theme/hct.h"

#include <map>

namespace theme {

// All tones of one hue and chroma. Tones are solved on demand and remembered.
class TonalPalette {
public:
    TonalPalette() = default;
    TonalPalette(double hue, double chroma);
    static TonalPalette fromHct(const Hct &hct) { return {hct.hue(), hct.chroma()}; }

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    Argb tone(double tone) const;
    Hct hct(double tone) const { return Hct::fromArgb(this->tone(tone)); }

private:
    double m_hue = 0;
    double m_chroma = 0;
    mutable std::map<double, Argb> m_cache;
};

} // namespace theme
