#pragma once

#include "models/delay.h"
#include "models/external_provider.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class AppStateCells;
class ClashCore;
class ConfigCells;
class Debouncer;
class QTimer;

// The core's proxy groups and providers in their cells, the choice of a proxy in a group,
// the delay results per test URL and the re-sort counter.
class ProxyGroups : public QObject {
    Q_OBJECT
public:
    struct Services {
        ClashCore &core;
        AppStateCells &app;
        ConfigCells &config;
        Debouncer &debouncer;
    };
    struct Seams {
        // Asks for a new public IP check after the debounce (the controller's); none: no check.
        std::function<void()> recheckIp;
    };

    ProxyGroups(Services services, Seams seams, QObject *parent = nullptr);
    ~ProxyGroups() override;

    // The core's groups into their cell (retried; never replaced by an empty list). A first
    // load that finds none is tried again shortly.
    QCoro::Task<> updateGroups();
    // The same, 600 ms after the last of a burst of calls.
    void updateGroupsDebounce();
    // The debounced load, a little later (the retry of a first load that found nothing).
    void scheduleGroupsRetry();

    QCoro::Task<> updateProviders();
    // Replaces the provider of the same name; a name the list does not hold changes nothing.
    void setProvider(const std::optional<ExternalProvider> &provider);

    // Tells the core to use `proxyName` in `groupName`; its answer is not looked at (a later
    // load of the groups shows the core's actual choice).
    QCoro::Task<> changeProxy(const QString &groupName, const QString &proxyName);
    // The same, then a load of the groups, 600 ms after the last call for that group: quick
    // taps in one group fold into the last, taps in different groups are each applied.
    void changeProxyDebounce(const QString &groupName, const QString &proxyName);

    // Stores a delay result under its URL and proxy; the same value again changes nothing.
    void setDelay(const Delay &delay);
    // Bumps the counter that makes sorted lists sort again.
    void addSortNum();

private:
    QCoro::Task<> applyChange(QString groupName, QString proxyName);

    Services m_services;
    Seams m_seams;
    QHash<QString, QTimer *> m_changeTimers;
};
