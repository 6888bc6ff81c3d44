#pragma once

#include <QPointF>
#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// Watches presses on itself and on everything inside it without taking them away: a press
// held in place for the platform's press-and-hold time is a long press, which lasts until the
// pointer is lifted. Taps still reach the items inside; the release of a long press does not.
class PressHoldDetector : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool held READ held NOTIFY heldChanged)

public:
    explicit PressHoldDetector(QQuickItem *parent = nullptr);

    bool held() const { return m_held; }

signals:
    void longPressed();
    void heldChanged();

protected:
    bool childMouseEventFilter(QQuickItem *item, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

private:
    void observe(QEvent *event);
    void pressed(QPointF scenePosition);
    void moved(QPointF scenePosition);
    void ended();
    void setHeld(bool held);

    QTimer m_timer;
    QPointF m_pressPosition;
    bool m_held = false;
};
