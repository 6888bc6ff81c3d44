#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

// Where the keyboard's focus is to be drawn in a window: round the control that has it, once
// the user works with the keyboard (a key pressed since the last pointer press), in this
// item's coordinates. The ring lies a little outside the control and within every clipping
// item above it, so a control in a scrolled list shows its ring inside the list; it follows the
// control as it moves. A control reached by the keyboard is a Tab stop, a button (also one the
// arrows move to) or a text field; a view that holds the focus shows it on its current entry,
// and a control may name the part of it that shows it (`FocusRing.target`). A control the
// keyboard moves to is scrolled into view. FocusIndicator draws the ring; every
// ThemedApplicationWindow has one.
class FocusTracker : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The control the ring goes round, or null while none is drawn.
    Q_PROPERTY(QQuickItem *target READ target NOTIFY changed)
    Q_PROPERTY(QRectF ring READ ring NOTIFY changed)
    Q_PROPERTY(qreal ringRadius READ ringRadius NOTIFY changed)
    Q_PROPERTY(qreal thickness READ thickness CONSTANT)

public:
    // The ring's stroke and its distance from the control.
    static constexpr qreal kThickness = 3;
    static constexpr qreal kGap = 2;

    explicit FocusTracker(QQuickItem *parent = nullptr);
    ~FocusTracker() override;

    QQuickItem *target() const { return m_target; }
    QRectF ring() const { return m_ring; }
    qreal ringRadius() const { return m_ringRadius; }
    qreal thickness() const { return kThickness; }

    // The ring round `control` (its box, in the ring's coordinates) within `visible`: `outset`
    // outside the control, cut back to the visible area on each side where it would leave it.
    // Empty when nothing of the control can be seen.
    static QRectF ringRect(const QRectF &control, const QRectF &visible, qreal outset);

    // The new scroll position of a view that shows [0, extent) of its content where an item
    // lies at [start, end): unchanged while the item is in view, else moved just far enough
    // to show it with `margin` round it (its start, when it is longer than the view), within
    // [least, most] where that still shows it.
    static qreal scrolledTo(qreal position, qreal start, qreal end, qreal extent, qreal margin,
                            qreal least, qreal most);

signals:
    void changed();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void updatePolish() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWindow(QQuickWindow *window);
    void focusMoved();
    void refresh();
    QQuickItem *ringTargetOf(QQuickItem *focused) const;
    qreal cornerRadiusOf(QQuickItem *control) const;
    void watchSettings(QQuickItem *focused, QQuickItem *target);

    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_target;
    QPointer<QQuickItem> m_focused;
    QList<QMetaObject::Connection> m_settingsWatches;
    bool m_keyboard = false;
    QRectF m_ring;
    qreal m_ringRadius = 0;
};
