#pragma once

#include "theme/hct.h"

#include <vector>

namespace theme {

// Colour temperature of a seed's hue circle: warm and cool colours, the complement (the
// colour as far on the temperature scale as the seed is from the other end) and analogous
// colours spaced evenly in temperature. The content-based variants take their tertiary
// colour from here.
class TemperatureCache {
public:
    explicit TemperatureCache(const Hct &input);

    // -0.5 (coolest) .. about 1.5 (warmest), from the L*a*b* hue angle and chroma.
    static double rawTemperature(const Hct &color);

    Hct complement() const;
    // `count` colours around the input (the input in the middle) from a circle of
    // `divisions` colours equally apart in temperature.
    std::vector<Hct> analogousColors(int count, int divisions) const;
    double relativeTemperature(const Hct &color) const;

private:
    Hct m_input;
    std::vector<Hct> m_hctsByHue;  // 0..360 degrees at the input's chroma and tone
    std::vector<Hct> m_hctsByTemp; // the same plus the input, coolest first
    double temperatureOf(const Hct &color) const { return rawTemperature(color); }
};

} // namespace theme
