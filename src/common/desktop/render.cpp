#include "common/desktop/render.h"

#include <QEvent>
#include <QQuickWindow>

Render::Render(QWindow *window, std::chrono::milliseconds pauseDelay, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    m_pauseTimer.setSingleShot(true);
    m_pauseTimer.setInterval(pauseDelay);
    connect(&m_pauseTimer, &QTimer::timeout, this, &Render::pauseNow);
    if (m_window)
        m_window->installEventFilter(this);
}

void Render::pause()
{
    if (!m_pauseTimer.isActive())
        m_pauseTimer.start();
}

void Render::resume()
{
    m_pauseTimer.stop();
    if (!m_paused)
        return;
    m_paused = false;
    emit pausedChanged(false);
    if (auto *quickWindow = qobject_cast<QQuickWindow *>(m_window.data()))
        quickWindow->update();
    else if (m_window)
        m_window->requestUpdate();
}

void Render::active()
{
    resume();
    pause();
}

void Render::pauseNow()
{
    if (m_paused)
        return;
    m_paused = true;
    emit pausedChanged(true);
}

bool Render::eventFilter(QObject *watched, QEvent *event)
{
    // Every frame of a Qt Quick window starts with an update request; holding those
    // back stops drawing even when the content changes.
    if (m_paused && watched == m_window && event->type() == QEvent::UpdateRequest)
        return true;
    return QObject::eventFilter(watched, event);
}
