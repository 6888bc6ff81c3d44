#pragma once

#include "widgets/inputs/segment_layout.h"
#include "widgets/inputs/thumb_slide.h"

#include <QColor>
#include <QEasingCurve>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

class QQmlComponent;
class FrameTicker;
class SegmentThumb;

// The row of a sliding segmented control: lays out one segment per value in equal widths, draws
// the thumb behind the highlighted segment (sliding on a spring, shrinking while held), and
// turns presses, taps and drags into choices. The owner holds the selection: `chosen` reports
// the user's choice, and the thumb moves when the owner passes the new `selectedValue`.
// Indexes are in the order of `values`; segments are made from `segment`, which gets `index`
// and `control`.
class SegmentedControl : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList values READ values WRITE setValues NOTIFY valuesChanged)
    Q_PROPERTY(QStringList labels READ labels WRITE setLabels NOTIFY labelsChanged)
    Q_PROPERTY(QVariantList disabledValues READ disabledValues WRITE setDisabledValues NOTIFY
                   valuesChanged)
    Q_PROPERTY(QVariant selectedValue READ selectedValue WRITE setSelectedValue NOTIFY
                   selectedValueChanged)
    Q_PROPERTY(QColor thumbColor READ thumbColor WRITE setThumbColor NOTIFY thumbColorChanged)
    Q_PROPERTY(bool rightToLeft READ rightToLeft WRITE setRightToLeft NOTIFY valuesChanged)
    // Size of the control's outer box, for the distance at which a press is let go.
    Q_PROPERTY(QSizeF gestureBox MEMBER m_gestureBox NOTIFY gestureBoxChanged)
    Q_PROPERTY(QQmlComponent *segment READ segment WRITE setSegment NOTIFY segmentChanged)

    Q_PROPERTY(int count READ count NOTIFY valuesChanged)
    Q_PROPERTY(QList<bool> enabledSegments READ enabledSegments NOTIFY valuesChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedValueChanged)
    Q_PROPERTY(int highlightedIndex READ highlightedIndex NOTIFY interactionChanged)
    Q_PROPERTY(int pressedIndex READ pressedIndex NOTIFY interactionChanged)
    Q_PROPERTY(bool draggingThumb READ draggingThumb NOTIFY interactionChanged)
    Q_PROPERTY(qreal thumbScale READ thumbScale NOTIFY thumbChanged)
    Q_PROPERTY(QRectF thumbRect READ thumbRect NOTIFY thumbChanged)
    Q_PROPERTY(bool thumbVisible READ thumbVisible NOTIFY thumbChanged)
    Q_PROPERTY(QEasingCurve springCurve READ springCurve CONSTANT)
    Q_PROPERTY(int springDuration READ springDuration CONSTANT)

public:
    explicit SegmentedControl(QQuickItem *parent = nullptr);
    ~SegmentedControl() override;

    QVariantList values() const { return m_values; }
    void setValues(const QVariantList &values);
    QStringList labels() const { return m_labels; }
    void setLabels(const QStringList &labels);
    QVariantList disabledValues() const { return m_disabled; }
    void setDisabledValues(const QVariantList &values);
    QVariant selectedValue() const { return m_selected; }
    void setSelectedValue(const QVariant &value);
    QColor thumbColor() const { return m_thumbColor; }
    void setThumbColor(const QColor &color);
    bool rightToLeft() const { return m_rightToLeft; }
    void setRightToLeft(bool rightToLeft);
    QQmlComponent *segment() const { return m_segment; }
    void setSegment(QQmlComponent *segment);

    int count() const { return int(m_values.size()); }
    QList<bool> enabledSegments() const;
    int selectedIndex() const { return indexOf(m_selected); }
    int highlightedIndex() const { return m_highlighted; }
    int pressedIndex() const { return m_pressed; }
    bool draggingThumb() const
    {
        return m_dragStartedOnThumb.value_or(false) && !m_dragStartedOnDisabled;
    }
    qreal thumbScale() const { return m_thumbScale; }
    QRectF thumbRect() const { return m_thumbRect; }
    bool thumbVisible() const { return m_thumbRect.isValid(); }
    static QEasingCurve springCurve();
    static int springDuration();

    // Where a segment's content shrinks towards: 0 its left edge, 1 its right edge, 2 its centre.
    Q_INVOKABLE int contentLocation(int index) const;
    // The accessibility press of a segment: chooses it unless it is disabled.
    Q_INVOKABLE void activate(int index);
    // The value index under a position of this item.
    Q_INVOKABLE int segmentAt(qreal x) const;

signals:
    void valuesChanged();
    void labelsChanged();
    void selectedValueChanged();
    void thumbColorChanged();
    void gestureBoxChanged();
    void segmentChanged();
    void interactionChanged();
    void thumbChanged();
    void chosen(const QVariant &value);

protected:
    void componentComplete() override;
    void updatePolish() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    bool contains(const QPointF &point) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

private:
    enum class Gesture { None, Pending, Dragging };

    int indexOf(const QVariant &value) const;
    bool isDisabled(int index) const;
    void rebuildSegments();
    void updateThumb();

    void onDown(QPointF position);
    void onUpdate(QPointF position);
    void onEnd();
    void onCancel();
    void onTapUp(QPointF position);
    void setPressed(int index);
    void setHighlighted(int index);
    void startSlide();
    void playThumbScale(bool expanding);

    QVariantList m_values;
    QStringList m_labels;
    QVariantList m_disabled;
    QVariant m_selected;
    QColor m_thumbColor;
    bool m_rightToLeft = false;
    QSizeF m_gestureBox;
    QPointer<QQmlComponent> m_segment;
    std::vector<QQuickItem *> m_segments;

    int m_highlighted = -1;
    int m_pressed = -1;
    std::optional<bool> m_dragStartedOnThumb;
    bool m_dragStartedOnDisabled = false;

    Gesture m_gesture = Gesture::None;
    QPointF m_pressPosition;
    QTimer m_longPress;

    SegmentLayout::Row m_row;
    ThumbSlide m_slide;
    FrameTicker *m_slideTicker;
    FrameTicker *m_scaleTicker;
    qreal m_scaleFrom = 1.0;
    qreal m_scaleTo = 1.0;
    qreal m_thumbScale = 1.0;
    QRectF m_thumbRect;
    SegmentThumb *m_thumb = nullptr;
};
