#pragma once

#include "theme/color_math.h"

namespace theme {

// A colour by hue and chroma of CAM16 and tone (L*), the space the colour schemes are built in.
// Every value corresponds to a real sRGB colour: asking for more chroma than the gamut has at a
// hue and tone gives the most chromatic colour there is at that hue and tone.
class Hct {
public:
    static Hct from(double hue, double chroma, double tone);
    static Hct fromArgb(Argb argb);

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    double tone() const { return m_tone; }
    Argb toArgb() const { return m_argb; }

private:
    double m_hue = 0;
    double m_chroma = 0;
    double m_tone = 0;
    Argb m_argb = 0xFF000000;
};

} // namespace theme
