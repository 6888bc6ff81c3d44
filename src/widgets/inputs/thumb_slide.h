#pragma once

#include "widgets/inputs/segment_layout.h"

#include <QRectF>

#include <optional>

// Where the thumb of a segmented control is drawn while it slides. A slide runs from where the
// thumb was last drawn to the highlighted segment; when that segment moves during the slide,
// the slide turns towards the new place and still ends when the running animation ends.
class ThumbSlide {
public:
    // A new slide starts from wherever the thumb is drawn now.
    void restart() { m_tween.reset(); }

    // The unscaled thumb for one frame: `target` is the highlighted segment's thumb (none
    // without a highlight), `value` the slide's progress while `running`.
    std::optional<QRectF> frame(const std::optional<QRectF> &target, bool running, double value,
                                const SegmentLayout::Row &row);

    const std::optional<QRectF> &lastRect() const { return m_last; }

private:
    struct Tween {
        QRectF begin, end;
        double from = 0; // the progress at which this tween took over
        QRectF at(double value) const;
    };
    std::optional<Tween> m_tween;
    std::optional<QRectF> m_last;
};
