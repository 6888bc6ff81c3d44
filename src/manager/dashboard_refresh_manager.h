#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// The dashboard's refresh ticker: while started, a periodic timer (Timings::dashboardTick)
// counts the ticks on which the dashboard can be seen and bumps three counters, `tick1s` on
// every such tick, `tick2s` on every second and `tick5s` on every fifth. Cards that poll
// listen to a counter's change signal; the value itself means nothing. Ticks on which the
// dashboard cannot be seen are dropped without being counted. Start and stop are idempotent.
class DashboardRefreshManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(int tick1s READ tick1s NOTIFY tick1sChanged)
    Q_PROPERTY(int tick2s READ tick2s NOTIFY tick2sChanged)
    Q_PROPERTY(int tick5s READ tick5s NOTIFY tick5sChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)

public:
    // Whether a tick counts: the dashboard is the page, the application is in the foreground
    // and the window is not hidden.
    using ActivityTest = std::function<bool()>;

    explicit DashboardRefreshManager(QObject *parent = nullptr);

    // Without a test every tick counts.
    void setActivityTest(ActivityTest test) { m_isActive = std::move(test); }

    void start();
    void stop();

    bool isRunning() const { return m_timer.isActive(); }
    // Counted ticks since the last start.
    int tickCount() const { return m_tickCount; }
    int tick1s() const { return m_tick1s; }
    int tick2s() const { return m_tick2s; }
    int tick5s() const { return m_tick5s; }

signals:
    void tick1sChanged();
    void tick2sChanged();
    void tick5sChanged();
    void runningChanged();

private:
    void tryTick();

    QTimer m_timer;
    ActivityTest m_isActive;
    int m_tickCount = 0;
    int m_tick1s = 0;
    int m_tick2s = 0;
    int m_tick5s = 0;
};
