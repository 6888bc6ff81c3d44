#pragma once

#include <QObject>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <vector>

class QTimer;

// The one-second update loop. A pass runs the tasks one after another, each awaited before
// the next starts; the next pass starts one period after the previous one ended, so passes
// never overlap. Stopping during a pass makes it the last; a task that fails ends its pass
// and stops the loop until it is started again. The period is Timings::current().updateLoop.
class UpdateLoop : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)

public:
    using Task = std::function<QCoro::Task<>()>;

    explicit UpdateLoop(QObject *parent = nullptr);
    ~UpdateLoop() override;

    // Runs a pass at once unless a pass is in progress or a timer is pending; `tasks`, when
    // given, replace the loop's tasks first (and are ignored when nothing starts). A start
    // that arrives while the last pass runs after a stop keeps the loop going after all.
    void start(std::optional<std::vector<Task>> tasks = std::nullopt);
    void stop();

    bool isPassInProgress() const { return m_passInProgress; }
    bool isTimerPending() const;
    // A pass is running or the next one is due.
    bool isActive() const { return m_passInProgress || isTimerPending(); }

signals:
    void activeChanged();
    // A pass has ended; `armed` says whether another one is due.
    void passFinished(bool armed);

private:
    void runPass();
    QCoro::Task<> pass();
    void setPassInProgress(bool inProgress);

    std::vector<Task> m_tasks;
    QTimer *m_timer;
    bool m_passInProgress = false;
    bool m_stopRequested = false;
};
