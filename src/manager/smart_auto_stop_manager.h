#pragma once

#include "common/async/async_lock.h"
#include "models/vpn_props.h"
#include "plugins/connectivity.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

class AppOperations;
class AppStateCells;
class ConfigCells;
class GlobalState;

// Stops proxying when the machine joins one of the networks the user listed (by local IPv4
// address or CIDR block) and starts it again when the machine leaves them. A burst of
// connectivity changes leads to one check a second after the last; a change of the feature's
// settings checks at once. Checks run one at a time. A start or stop by hand wins: proxying
// it stopped and the user then started or stopped is no longer held stopped, so no later
// check starts it again.
class SmartAutoStopManager : public QObject {
    Q_OBJECT
public:
    using LocalIpLookup = std::function<QCoro::Task<QString>()>;

    struct Services {
        GlobalState &state;  // the smart-stopped flag and the start time
        AppStateCells &app;  // the run time
        ConfigCells &config; // the VPN settings
        AppOperations &operations;
        // Null when nothing reports connectivity.
        Connectivity *connectivity = nullptr;
    };
    struct Seams {
        // The address of this machine on its preferred interface; "" when it has none.
        LocalIpLookup localIp;
    };

    SmartAutoStopManager(Services services, Seams seams, QObject *parent = nullptr);

    // One check of the current network (under the lock).
    QCoro::Task<> checkCurrentNetwork();

signals:
    // A check ran to its end or stopped early (tests wait for it).
    void checkFinished();

private:
    void onConnectivityChanged();
    void debouncedCheckCurrentNetwork();
    void onSettingsChanged(const VpnProps &props);
    QCoro::Task<> checkUnderLock();
    QCoro::Task<> restartVpn();
    // Starts (true) or stops proxying as this manager's own change.
    QCoro::Task<> act(bool start);
    void onRunningChanged(bool running);

    Services m_services;
    Seams m_seams;
    AsyncLock m_lock;
    int m_checkGeneration = 0;
    VpnProps m_previousProps;
    bool m_running = false;
    // While this manager starts or stops proxying (its changes are not the user's).
    bool m_acting = false;
    DistinctConnectivity m_distinct;
};
