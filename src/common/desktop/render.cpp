#include "common/desktop/render.h"

#include <QEvent>
#include <QQuickWindow>

Render::Render(QWindow *window, std::chrono::milliseconds pauseDelay, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_pausedFrameGap(Timings::current().renderPausedFrame)
{
    m_pauseTimer.setSingleShot(true);
    m_pauseTimer.setInterval(pauseDelay);
    connect(&m_pauseTimer, &QTimer::timeout, this, &Render::pauseNow);
    m_heldFrame.setSingleShot(true);
    connect(&m_heldFrame, &QTimer::timeout, this, &Render::requestFrame);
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
    m_heldFrame.stop();
    m_heldAway = false;
    emit pausedChanged(false);
    requestFrame();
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

bool Render::outOfSight() const
{
    return !m_window->isVisible() || !m_window->isExposed() ||
           m_window->windowStates().testFlag(Qt::WindowMinimized);
}

void Render::drawOnReturn()
{
    if (!m_heldAway || !m_window || outOfSight())
        return;
    m_heldAway = false;
    requestFrame();
}

void Render::requestFrame()
{
    if (auto *quickWindow = qobject_cast<QQuickWindow *>(m_window.data()))
        quickWindow->update();
    else if (m_window)
        m_window->requestUpdate();
}

bool Render::eventFilter(QObject *watched, QEvent *event)
{
    // Every frame of a Qt Quick window starts with an update request: a paused window lets one
    // through when the gap since the last frame has passed and holds the others back until
    // then, so a change is always drawn while a running animation draws only now and then.
    if (watched != m_window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::UpdateRequest:
        break;
    case QEvent::Expose:
    case QEvent::Show:
    case QEvent::WindowStateChange:
        // Checked once the window has taken the event in: only then does it know it is back.
        if (m_heldAway)
            QMetaObject::invokeMethod(this, &Render::drawOnReturn, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    default:
        return QObject::eventFilter(watched, event);
    }
    // Out of sight (minimised, or hidden where the desktop keeps drawing it) nothing is drawn:
    // the window draws what it shows again once it comes back.
    if (m_paused && outOfSight()) {
        m_heldFrame.stop();
        m_heldAway = true;
        return true;
    }
    if (m_paused && m_sinceFrame.isValid()) {
        const auto waited = std::chrono::milliseconds(m_sinceFrame.elapsed());
        if (waited < m_pausedFrameGap) {
            if (!m_heldFrame.isActive())
                m_heldFrame.start(m_pausedFrameGap - waited);
            return true;
        }
    }
    m_sinceFrame.start();
    return false;
}
