#pragma once

#include <QObject>

#include <QCoro/QCoroTask>

class AppStateCells;
class ControllerPlatform;
class GlobalState;

// Copies what the system reports into the runtime cells: the intranet address and the
// desktop's light or dark appearance.
class SystemRefresh : public QObject {
    Q_OBJECT
public:
    // Everything given must outlive this object.
    SystemRefresh(GlobalState &state, AppStateCells &app, ControllerPlatform &platform,
                  QObject *parent = nullptr);

    // The address shows as loading (none) for a moment, then the one read now.
    QCoro::Task<> updateLocalIp();
    // After the next drawn frame, the desktop's appearance into its cell.
    void updateBrightness();

private:
    GlobalState &m_state;
    AppStateCells &m_app;
    ControllerPlatform &m_platform;
};
