/*
 * Lets the user pick one of several values by tapping or dragging, and slides a thumb to the pick.
 * `updatePolish` measures the segments and fills `m_row`; `updateThumb` places the thumb from that
 * row, `m_highlighted` and the two animations. Mouse events move `m_gesture` from pending to a tap
 * or drag and call the `on...` handlers. The control does not change `m_selected` itself: it emits
 * `chosen`, and the owner answers through `setSelectedValue`, so the highlight can run ahead of
 * the selection during a drag.
 */
#include "widgets/inputs/segmented_control.h"

#include "widgets/inputs/segment_thumb.h"
#include "widgets/inputs/thumb_spring.h"
#include "widgets/style/frame_ticker.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QStyleHints>

#include <algorithm>
#include <limits>

namespace {
constexpr int kLongPressMs = 500;
constexpr qreal kPressedScale = 0.95;
} // namespace

SegmentedControl::SegmentedControl(QQuickItem *parent)
    : QQuickItem(parent)
    , m_slideTicker(new FrameTicker(this, springDuration(), springCurve()))
    , m_scaleTicker(new FrameTicker(this, springDuration(), springCurve()))
    , m_thumb(new SegmentThumb(this))
{
    setAcceptedMouseButtons(Qt::LeftButton);
    // The segments keep the default z of 0, so this puts the thumb behind them.
    m_thumb->setZ(-1);
    m_thumb->setVisible(false);

    m_longPress.setSingleShot(true);
    m_longPress.setInterval(kLongPressMs);
    // Holding still long enough also makes a drag, so the release then goes to `onEnd` instead of
    // `onTapUp`.
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        if (m_gesture == Gesture::Pending)
            m_gesture = Gesture::Dragging;
    });

    connect(m_slideTicker, &FrameTicker::ticked, this, [this] { updateThumb(); });
    connect(m_scaleTicker, &FrameTicker::ticked, this, [this] {
        // Blends from the scale at the start to the target: from 1 to 0.95, a ticker value of 0.5
        // gives 0.975.
        m_thumbScale = m_scaleFrom + (m_scaleTo - m_scaleFrom) * m_scaleTicker->value();
        emit thumbChanged();
        updateThumb();
    });
}

SegmentedControl::~SegmentedControl() = default;

QEasingCurve SegmentedControl::springCurve()
{
    return ThumbSpring::easingCurve();
}

int SegmentedControl::springDuration()
{
    return ThumbSpring::thumb().settleMilliseconds();
}

void SegmentedControl::setValues(const QVariantList &values)
{
    if (values == m_values)
        return;
    m_values = values;
    // Indices may now mean other values, so the highlight is looked up again. During a thumb drag
    // it stays under the pointer and is just kept in range: index 4 becomes 2 when three values
    // remain, and -1 when none do.
    if (!draggingThumb())
        m_highlighted = indexOf(m_selected);
    else
        m_highlighted = std::min(m_highlighted, count() - 1);
    m_pressed = -1;
    rebuildSegments();
    emit valuesChanged();
    // The selected value is the same, but its index may have changed with the list.
    emit selectedValueChanged();
    emit interactionChanged();
}

void SegmentedControl::setLabels(const QStringList &labels)
{
    if (labels == m_labels)
        return;
    m_labels = labels;
    emit labelsChanged();
}

void SegmentedControl::setDisabledValues(const QVariantList &values)
{
    if (values == m_disabled)
        return;
    m_disabled = values;
    emit valuesChanged();
}

void SegmentedControl::setSelectedValue(const QVariant &value)
{
    if (value == m_selected && value.isValid() == m_selected.isValid())
        return;
    m_selected = value;
    emit selectedValueChanged();
    // A value passed while the thumb is held waits for the owner's next change.
    if (draggingThumb())
        return;
    // A value that is not in the list gives -1, which leaves `updateThumb` without a target.
    const int index = indexOf(value);
    if (index != m_highlighted) {
        startSlide();
        m_highlighted = index;
        emit interactionChanged();
        updateThumb();
    }
}

void SegmentedControl::setThumbColor(const QColor &color)
{
    if (color == m_thumbColor)
        return;
    m_thumbColor = color;
    m_thumb->setColor(color);
    emit thumbColorChanged();
}

void SegmentedControl::setRightToLeft(bool rightToLeft)
{
    if (rightToLeft == m_rightToLeft)
        return;
    m_rightToLeft = rightToLeft;
    emit valuesChanged();
    // The segments themselves are kept; the next polish puts them in mirrored positions.
    polish();
}

void SegmentedControl::setSegment(QQmlComponent *segment)
{
    if (segment == m_segment)
        return;
    m_segment = segment;
    rebuildSegments();
    emit segmentChanged();
}

QList<bool> SegmentedControl::enabledSegments() const
{
    QList<bool> enabled;
    for (int i = 0; i < count(); ++i)
        enabled << !isDisabled(i);
    return enabled;
}

int SegmentedControl::indexOf(const QVariant &value) const
{
    if (!value.isValid())
        return -1;
    return int(m_values.indexOf(value));
}

bool SegmentedControl::isDisabled(int index) const
{
    // An index out of range counts as not disabled, so a caller that goes on to read `m_values`
    // needs its own range check, as in `activate`.
    return index >= 0 && index < count() && m_disabled.contains(m_values.at(index));
}

int SegmentedControl::contentLocation(int index) const
{
    return int(SegmentLayout::contentLocation(index, count(), m_rightToLeft));
}

void SegmentedControl::activate(int index)
{
    // Emits even for the value already selected, unlike a tap, and leaves the highlight to the
    // owner's answer.
    if (index >= 0 && index < count() && !isDisabled(index))
        emit chosen(m_values.at(index));
}

int SegmentedControl::segmentAt(qreal x) const
{
    if (count() == 0)
        return -1;
    const int screen = SegmentLayout::closestSegment(m_row, x);
    // `closestSegment` answers in screen order, while values and highlight use list order: with 3
    // segments under right-to-left text, screen index 0 is value 2.
    return SegmentLayout::toScreenOrder(screen, count(), m_rightToLeft);
}

void SegmentedControl::componentComplete()
{
    QQuickItem::componentComplete();
    // The values and the selection may have been assigned in either order, so the highlight is
    // settled once both are in. `rebuildSegments` does nothing before this point, which saves
    // building the segments for each property.
    m_highlighted = indexOf(m_selected);
    rebuildSegments();
}

void SegmentedControl::rebuildSegments()
{
    if (!isComponentComplete())
        return;
    for (QQuickItem *item : m_segments)
        item->deleteLater();
    m_segments.clear();
    if (m_segment) {
        for (int i = 0; i < count(); ++i) {
            QObject *object = m_segment->createWithInitialProperties(
                {{QStringLiteral("index"), i},
                 {QStringLiteral("control"), QVariant::fromValue(this)}},
                qmlContext(this));
            auto *item = qobject_cast<QQuickItem *>(object);
            if (!item) {
                // Reached both when creation failed and when the component made something that is
                // not an item; deleting null does nothing.
                delete object;
                continue;
            }
            // The QObject parent owns the item and deletes it with the control; the visual parent
            // makes it appear inside it. Both are needed.
            item->setParent(this);
            item->setParentItem(this);
            // The row is sized from the widest and tallest segment, so a change in any of them
            // needs a new layout.
            connect(item, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
            connect(item, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
            m_segments.push_back(item);
        }
    }
    polish();
}

void SegmentedControl::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        polish();
}

void SegmentedControl::updatePolish()
{
    double widest = 0;
    double tallest = 0;
    for (QQuickItem *item : m_segments) {
        widest = std::max(widest, item->implicitWidth());
        tallest = std::max(tallest, item->implicitHeight());
    }
    const int n = int(m_segments.size());
    const double intrinsic = SegmentLayout::intrinsicWidth(widest, n);
    setImplicitSize(intrinsic, std::max(SegmentLayout::kMinHeight, tallest));
    // A width given from outside is filled exactly, otherwise the row takes the width its content
    // wants. Passing `w` as both minimum and maximum fixes the share: 300 for 3 segments gives 298
    // / 3 each, whatever the content.
    const double w = widthValid() ? width() : intrinsic;
    m_row = SegmentLayout::layout(w, w, widest, tallest, n);
    for (int i = 0; i < n; ++i) {
        QQuickItem *item = m_segments[std::size_t(i)];
        const int screen = SegmentLayout::toScreenOrder(i, n, m_rightToLeft);
        item->setPosition(QPointF(m_row.segmentX[std::size_t(screen)], 0));
        item->setSize(QSizeF(m_row.segmentWidth, m_row.height));
    }
    // Last, because the thumb is placed from the `m_row` just computed.
    updateThumb();
}

// Works in steps: the resting place behind the highlighted segment, then the slide's rectangle for
// this moment, then the pressed scale, and finally the room for the outline. The order matters, as
// the slide works on unscaled rectangles.
void SegmentedControl::updateThumb()
{
    std::optional<QRectF> target;
    const int n = int(m_row.segmentX.size());
    if (m_highlighted >= 0 && m_highlighted < n) {
        const int screen = SegmentLayout::toScreenOrder(m_highlighted, n, m_rightToLeft);
        target = SegmentLayout::thumbTarget(m_row, screen);
    }
    const auto unscaled =
        m_slide.frame(target, m_slideTicker->isRunning(), m_slideTicker->value(), m_row);
    QRectF rect;
    if (unscaled) {
        const int screen = SegmentLayout::toScreenOrder(m_highlighted, n, m_rightToLeft);
        rect = SegmentLayout::scaledThumb(*unscaled, SegmentLayout::thumbLocation(screen, n),
                                          m_thumbScale);
    }
    m_thumb->setVisible(rect.isValid());
    if (rect.isValid()) {
        const qreal o = SegmentThumb::kOutline;
        // The item is larger than the thumb by the outline on each side: a thumb at (-1, 0) of 102
        // by 28 gets an item at (-1.5, -0.5) of 103 by 29.
        m_thumb->setPosition(rect.topLeft() - QPointF(o, o));
        m_thumb->setSize(rect.size() + QSizeF(2 * o, 2 * o));
    }
    if (rect != m_thumbRect) {
        m_thumbRect = rect;
        emit thumbChanged();
    }
}

bool SegmentedControl::contains(const QPointF &point) const
{
    // Qt asks this for hit tests, so presses on parts of the item outside the laid out row, such
    // as below it when the item is taller, do not count.
    return !m_segments.empty() && point.x() >= 0 && point.y() >= 0 && point.x() < m_row.width &&
           point.y() < m_row.height;
}

// A press is a tap until it moves past the drag distance or is held for the long-press time;
// then it is a drag. The drag handlers see the press from its start.
void SegmentedControl::mousePressEvent(QMouseEvent *event)
{
    if (draggingThumb() || m_gesture != Gesture::None || count() == 0) {
        // Ignoring the event offers it to the items underneath; a gesture already under way goes
        // on undisturbed.
        event->ignore();
        return;
    }
    event->accept();
    m_gesture = Gesture::Pending;
    m_pressPosition = event->position();
    m_longPress.start();
    onDown(event->position());
}

void SegmentedControl::mouseMoveEvent(QMouseEvent *event)
{
    if (m_gesture == Gesture::None)
        return;
    if (m_gesture == Gesture::Pending) {
        const qreal slop = QGuiApplication::styleHints()->startDragDistance();
        if ((event->position() - m_pressPosition).manhattanLength() <= slop)
            return;
        m_gesture = Gesture::Dragging;
        m_longPress.stop();
        // Keeps a surrounding Flickable from taking the grab once the drag has begun. The move
        // that crosses the distance goes on to `onUpdate` at once.
        setKeepMouseGrab(true);
    }
    onUpdate(event->position());
}

void SegmentedControl::mouseReleaseEvent(QMouseEvent *event)
{
    const Gesture gesture = m_gesture;
    // Cleared before the handlers run, so the ungrab that follows a release finds no gesture and
    // does not cancel a second time.
    m_gesture = Gesture::None;
    m_longPress.stop();
    setKeepMouseGrab(false);
    if (gesture == Gesture::Dragging) {
        onEnd();
    } else if (gesture == Gesture::Pending) {
        // The tap comes first because it reads the drag state that `onCancel` resets; `onCancel`
        // then brings the thumb back to full size.
        onTapUp(event->position());
        onCancel();
    }
}

void SegmentedControl::mouseUngrabEvent()
{
    if (m_gesture == Gesture::None)
        return;
    m_gesture = Gesture::None;
    m_longPress.stop();
    setKeepMouseGrab(false);
    onCancel();
}

void SegmentedControl::onDown(QPointF position)
{
    const int v = segmentAt(position.x());
    // Decides for the whole gesture whether the thumb is being dragged or segments are merely
    // pressed; `onEnd` and `onCancel` reset it.
    m_dragStartedOnThumb = v == m_highlighted;
    m_dragStartedOnDisabled = isDisabled(v);
    emit interactionChanged();
    if (m_dragStartedOnDisabled)
        return;
    setPressed(v);
    if (draggingThumb())
        playThumbScale(false);
}

void SegmentedControl::onUpdate(QPointF position)
{
    if (m_dragStartedOnDisabled)
        return;
    const int v = segmentAt(position.x());
    // Over a disabled segment nothing changes, so the thumb waits on the last enabled one it
    // reached.
    if (isDisabled(v))
        return;
    if (draggingThumb()) {
        setPressed(v);
        setHighlighted(v);
        return;
    }
    // A thumb drag follows the pointer at any distance, but a plain press lets go when it strays
    // too far and takes hold again on return.
    setPressed(SegmentLayout::hasDraggedTooFar(m_gestureBox, position) ? -1 : v);
}

void SegmentedControl::onEnd()
{
    // A press that began on a disabled segment or strayed too far has -1 here and chooses nothing.
    // Pressing segment 0, moving to 1 and releasing highlights 1 and emits its value if it is not
    // the selected one.
    const int pressed = m_pressed;
    if (draggingThumb()) {
        playThumbScale(true);
        if (m_highlighted != selectedIndex() && m_highlighted >= 0)
            emit chosen(m_values.at(m_highlighted));
    } else if (pressed >= 0) {
        setHighlighted(pressed);
        if (m_highlighted != selectedIndex())
            emit chosen(m_values.at(m_highlighted));
    }
    setPressed(-1);
    // Reset after `chosen`, so an owner that sets the value inside its handler meets the early
    // return in `setSelectedValue`; the thumb is already in the right place.
    m_dragStartedOnThumb.reset();
    emit interactionChanged();
}

void SegmentedControl::onCancel()
{
    if (draggingThumb())
        playThumbScale(true);
    setPressed(-1);
    m_dragStartedOnThumb.reset();
    emit interactionChanged();
}

void SegmentedControl::onTapUp(QPointF position)
{
    if (draggingThumb())
        return;
    const int v = segmentAt(position.x());
    setPressed(-1);
    if (v == selectedIndex())
        return;
    // The thumb does not move here; it slides once the owner passes the new value to
    // `setSelectedValue`, so an owner that declines leaves it where it is.
    if (!isDisabled(v))
        emit chosen(m_values.at(v));
}

void SegmentedControl::setPressed(int index)
{
    if (index == m_pressed)
        return;
    m_pressed = index;
    emit interactionChanged();
}

void SegmentedControl::setHighlighted(int index)
{
    if (index == m_highlighted)
        return;
    m_highlighted = index;
    // Started before `updateThumb`, so the frame computed there already belongs to the new slide.
    startSlide();
    emit interactionChanged();
    updateThumb();
}

void SegmentedControl::startSlide()
{
    m_slide.restart();
    // Before completion the ticker stays still, so the first placement is not animated.
    if (isComponentComplete())
        m_slideTicker->start();
}

void SegmentedControl::playThumbScale(bool expanding)
{
    // Starting from the current scale lets a quick release turn round without a jump: let go at
    // 0.97, the thumb grows from 0.97 to 1.
    m_scaleFrom = m_thumbScale;
    m_scaleTo = expanding ? 1.0 : kPressedScale;
    m_scaleTicker->start();
}
