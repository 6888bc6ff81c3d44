#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

// What the keyboard's focus draws, read off the window's pixels: a control shows its focus
// when the pixels round it change, between focused and not, by a contrast of at least 3:1 (the
// accessibility guidelines' least for a focus indicator) over at least its perimeter (as much
// as a one-pixel line round it).

// The contrast ratio of two opaque colours (1 to 21), as the accessibility guidelines define it.
inline double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &colour) {
        const auto channel = [](double value) {
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
               0.0722 * channel(colour.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct FocusPixels {
    // Pixels round the control that change by 3:1 or more.
    int changed = 0;
    // The control's perimeter within the window: how many of them make a visible indicator.
    int needed = 0;
    // The strongest contrast met, for messages.
    double strongest = 1;

    bool shown() const { return needed > 0 && changed >= needed; }
};

// Compares the pixels round `item` in `focused` (taken with the item at `focusedAt`) with those
// in `unfocused` (the item at `unfocusedAt`, the same size): the item may have moved between
// the two pictures (a view scrolled), what lies round it is compared where it lay each time.
inline FocusPixels compareFocus(const QImage &focused, QRect focusedAt, const QImage &unfocused,
                                QRect unfocusedAt)
{
    constexpr int kMargin = 8;
    FocusPixels result;
    const QRect shownPart = focusedAt.intersected(focused.rect());
    result.needed = 2 * (shownPart.width() + shownPart.height());
    const QPoint shift = unfocusedAt.topLeft() - focusedAt.topLeft();
    const QRect around = focusedAt.adjusted(-kMargin, -kMargin, kMargin, kMargin);
    for (int y = around.top(); y <= around.bottom(); ++y) {
        for (int x = around.left(); x <= around.right(); ++x) {
            const QPoint at(x, y);
            if (!focused.rect().contains(at) || !unfocused.rect().contains(at + shift))
                continue;
            const QRgb before = unfocused.pixel(at + shift);
            const QRgb after = focused.pixel(at);
            if (before == after)
                continue;
            const double ratio = contrast(QColor(after), QColor(before));
            result.strongest = std::max(result.strongest, ratio);
            if (ratio >= 3.0)
                ++result.changed;
        }
    }
    return result;
}

// The item's own box in the window (a text field's bounding rectangle is that of its text).
inline QRect sceneRectOf(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
}

// Takes the keyboard's focus away from every control: onto an item of the window's own that
// takes no part in the Tab order and shows nothing. (The window's content item would hand the
// focus straight back to the control, as a focus scope does.)
inline void unfocus(QQuickWindow *window)
{
    QQuickItem *parking = window->contentItem()->findChild<QQuickItem *>(
        QStringLiteral("focusParking"), Qt::FindDirectChildrenOnly);
    if (!parking) {
        parking = new QQuickItem(window->contentItem());
        parking->setObjectName(QStringLiteral("focusParking"));
    }
    parking->forceActiveFocus();
}

// The window as it looks with the keyboard's focus on no control. A walk over many controls
// takes the picture again only once a view of the window has scrolled (a control the keyboard
// reached was scrolled into view) or the window changed size: the rest stays as it was.
class UnfocusedPicture {
public:
    QImage take(QQuickWindow *window)
    {
        unfocus(window);
        const QList<qreal> scrolled = scrollPositions(window);
        if (m_picture.isNull() || scrolled != m_scrolled || m_picture.size() != window->size()) {
            m_picture = window->grabWindow().copy();
            m_scrolled = scrolled;
        }
        return m_picture;
    }

private:
    static QList<qreal> scrollPositions(QQuickWindow *window)
    {
        QList<qreal> positions;
        for (const QQuickItem *item : window->contentItem()->findChildren<QQuickItem *>()) {
            if (item->inherits("QQuickFlickable"))
                positions << item->property("contentX").toReal()
                          << item->property("contentY").toReal();
        }
        return positions;
    }

    QImage m_picture;
    QList<qreal> m_scrolled;
};

// `item` with the keyboard's focus and without, as the window draws it, round what the
// window's focus indicator puts its ring round (the item, the entry of it that has the
// keyboard: a view's current row, or the part of the screen it shows itself in: a code area); an
// indicator elsewhere shows nothing of the item's focus. The keyboard must have been used in the
// window (a key pressed). A walk over many controls hands in its `unfocused` picture to keep.
inline FocusPixels focusShownBy(QQuickWindow *window, QQuickItem *item,
                                UnfocusedPicture *unfocused = nullptr)
{
    item->forceActiveFocus(Qt::TabFocusReason);
    QQuickItem *indicator = window->findChild<QQuickItem *>(QStringLiteral("focusIndicator"));
    QQuickItem *ringed = indicator ? indicator->property("target").value<QQuickItem *>() : nullptr;
    if (ringed && (ringed == item || item->isAncestorOf(ringed) || ringed->isAncestorOf(item)))
        item = ringed;
    const QRect focusedAt = sceneRectOf(item);
    // A deep copy: the next picture may be drawn into the same memory.
    const QImage focused = window->grabWindow().copy();
    UnfocusedPicture once;
    const QImage without = (unfocused ? unfocused : &once)->take(window);
    return compareFocus(focused, focusedAt, without, sceneRectOf(item));
}
