#pragma once

#include <QObject>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <functional>

class ControllerPlatform;
class GlobalState;

// The keep-awake lock the user asked for: the tray's switch, and a periodic check that puts
// the lock back when the system dropped it while the user still wants it.
class WakelockKeeper : public QObject {
    Q_OBJECT
public:
    // Redraws the tray (the controller's).
    using TrayUpdate = std::function<void()>;

    // `state` and `platform` must outlive this object.
    WakelockKeeper(GlobalState &state, ControllerPlatform &platform, TrayUpdate updateTray,
                   QObject *parent = nullptr);

    // Switches the lock over; the wish follows and the recovery runs while it is on.
    // Failures are logged only.
    QCoro::Task<> toggle();
    // (Re)starts the periodic recovery; at most one runs.
    void startAutoRecovery();
    void stopAutoRecovery();
    bool isRecovering() const { return m_recovery.isActive(); }

    // One recovery check, as the timer runs it.
    QCoro::Task<> recover();

private:
    GlobalState &m_state;
    ControllerPlatform &m_platform;
    TrayUpdate m_updateTray;
    QTimer m_recovery;
};
