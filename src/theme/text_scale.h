#pragma once

namespace theme {

// The application's text scale: the user's factor when scaling is on, the system's otherwise,
// kept within 0.8..1.4. Sizes follow half as much as the text does.
class TextScale {
public:
    static constexpr double kMin = 0.8;
    static constexpr double kMax = 1.4;

    static double effectiveFactor(bool enabled, double userScale, double systemScale);
    // n * ((factor - 1) * 0.5 + 1): 0.9 at factor 0.8, 1.2 at factor 1.4.
    static double ap(double n, double factor) { return n * sizeScale(factor); }
    static double sizeScale(double factor) { return (factor - 1.0) * 0.5 + 1.0; }
};

} // namespace theme
