#pragma once

#include <QEasingCurve>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QQuickItem;

// Runs a value from 0 to 1 over a duration along an easing curve, ticking with the frames of
// an item's window (so it stops with the window). Without a window it ends at once.
class FrameTicker : public QObject {
    Q_OBJECT

public:
    FrameTicker(QQuickItem *item, int durationMs, QEasingCurve easing = {});

    void start();
    void stop();
    bool isRunning() const { return m_running; }
    qreal value() const { return m_value; }

signals:
    void ticked();

private:
    void tick();

    QPointer<QQuickItem> m_item;
    int m_duration;
    QEasingCurve m_easing;
    QElapsedTimer m_clock;
    QMetaObject::Connection m_frames;
    bool m_running = false;
    qreal m_value = 0;
};
