#pragma once

namespace theme {

// Contrast ratios as defined for web content accessibility: (lighter Y + 5) / (darker Y + 5)
// with Y on a 0..100 scale, and the tones that reach a ratio against a given tone.
class Contrast {
public:
    static double ratioOfYs(double y1, double y2);
    static double ratioOfTones(double toneA, double toneB);
    // A tone at least `ratio` lighter (darker) than `tone`, or -1 when there is none.
    static double lighter(double tone, double ratio);
    static double darker(double tone, double ratio);
    // Like lighter/darker, but 100 (0) when the ratio cannot be reached.
    static double lighterUnsafe(double tone, double ratio);
    static double darkerUnsafe(double tone, double ratio);
};

} // namespace theme
