#pragma once

#include "common/async/timings.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <chrono>

// Slows frame production of one window down so that a hidden or idle window costs next to no
// drawing. While paused a window in sight still draws every change of what it shows, the first
// at once and then at most one frame per `Timings::renderPausedFrame` (animations and tickers
// move in steps of that); its update requests in between are held back. A paused window out of
// sight (minimised, or hidden) draws nothing until it is back. Resuming lets frames run freely
// again and asks for one at once.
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
    bool outOfSight() const;
    // Draws the frame held back while the window was out of sight, once it is in sight again.
    void drawOnReturn();
    void requestFrame();

    QPointer<QWindow> m_window;
    QTimer m_pauseTimer;
    // While paused: the frame held back until the gap since the last one has passed.
    QTimer m_heldFrame;
    std::chrono::milliseconds m_pausedFrameGap;
    QElapsedTimer m_sinceFrame;
    bool m_paused = false;
    // A frame was held back while the window was out of sight.
    bool m_heldAway = false;
};
