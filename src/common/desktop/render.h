#pragma once

#include "common/async/timings.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <chrono>

// Stops and restarts frame production of one window so that a hidden or idle window
// costs no drawing. While paused the window's update requests are held back; resuming
// lets one frame through at once.
class Render : public QObject {
    Q_OBJECT
public:
    explicit Render(QWindow *window,
                    std::chrono::milliseconds pauseDelay = Timings::current().renderPause,
                    QObject *parent = nullptr);

    // Pauses after the delay. A pause already pending keeps its time.
    void pause();
    // Cancels a pending pause and, when paused, restores frames and asks for one.
    void resume();
    // Frames now, and a pause once the delay has passed without another resume.
    void active();

    bool isPaused() const { return m_paused; }
    bool isPausePending() const { return m_pauseTimer.isActive(); }

signals:
    void pausedChanged(bool paused);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pauseNow();

    QPointer<QWindow> m_window;
    QTimer m_pauseTimer;
    bool m_paused = false;
};
