/*
 * Drives an eased value from the window's frame signal, where each tick requests the frame that
 * brings the next one.
 */
#include "widgets/style/frame_ticker.h"

#include <QQuickItem>
#include <QQuickWindow>

FrameTicker::FrameTicker(QQuickItem *item, int durationMs, QEasingCurve easing)
    : QObject(item)
    , m_item(item)
    , m_duration(durationMs)
    , m_easing(std::move(easing))
{
}

void FrameTicker::start()
{
    // Drops an earlier run's connection, so a restart does not tick twice per frame.
    stop();
    QQuickWindow *window = m_item ? m_item->window() : nullptr;
    if (!window || m_duration <= 0) {
        m_value = 1;
        emit ticked();
        return;
    }
    m_value = 0;
    m_running = true;
    m_clock.start();
    m_frames = connect(window, &QQuickWindow::afterAnimating, this, &FrameTicker::tick);
    window->update();
    emit ticked();
}

// Leaves the value where it was and emits nothing.
void FrameTicker::stop()
{
    disconnect(m_frames);
    m_running = false;
}

void FrameTicker::tick()
{
    if (!m_running)
        return;
    const qreal t = qreal(m_clock.elapsed()) / m_duration;
    if (t >= 1.0 || !m_item || !m_item->window()) {
        m_value = 1;
        // Stops before ticked() is emitted, so a handler sees the run as over and may start
        // another.
        stop();
    } else {
        m_value = m_easing.valueForProgress(t);
        m_item->window()->update();
    }
    emit ticked();
}
