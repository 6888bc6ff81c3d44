#pragma once

#include "common/async/process_instance.h"
#include "enum/enums.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <QCoro/QCoroTask>

#include <functional>

class AppController;
class QJSEngine;
class QQmlEngine;

// The controller as the screens reach it (the QML singleton `AppController`). It exists from
// the start; until the controller is created after the first frame its operations do
// nothing, and `initialized` stays false until the controller's initialisation is over.
//
//   updateStatus(start)       start (true) or stop (false) proxying; the panel's forced
//                             logout calls updateStatus(false)
//   updateStart()             toggles between started and stopped
//   handleBackOrExit()        the window's close request (hides unless back is blocked)
//   handleExit()              ends the application
//   backBlock(), unBackBlock()
//   changeMode(mode)          the user's choice of the outbound mode (global also makes
//                             "GLOBAL" the current group); updateMode() cycles it
//   updateSystemProxy(), updateTun()
//                             toggle one; switching one on switches the other off
//   updateAutoLaunch()        toggles launch at login
//   toggleWakelock()          switches the keep-awake lock over
//   updateLocalIp()           reads the intranet address again
//   selectProxy(group, proxy) a card's choice: remembered at once, told to the core after
//                             the debounce (per group), then the groups are loaded again
//   updateCurrentGroupName(name), updateCurrentUnfoldSet(names)
//   updateGroups(), updateProviders()
//   delayTest(names, testUrl) tests the proxies in batches of the concurrency limit;
//                             delayTestFinished(names, ok) tells the end
//   proxyDelayTest(name, testUrl)
//   sortProxyNames(names, sortType, testUrl)
//                             the names in the order of the sort type
//   checkForUpdate()          the settings' version row: the manual update check
//   handleClear()             deletes every stored setting, the panel login and the profiles
//   saveScript(id, label, content, url)
//                             stores a script (a new one with an empty id); deleteScript(label),
//                             scriptExists(label), selectScript(id), syncScript(id) with
//                             scriptSynced(id, error) ("" on success, "declined" when
//                             the user kept the script in use)
//   updateHotKey(action, key, modifiers)
//                             stores the binding of an action (key -1: none)
//   restartCore()             (C++) the core restarted, proxying goes on as before
class AppControllerBridge : public QObject, public ProcessInstance<AppControllerBridge> {
    Q_OBJECT
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(bool initialized READ initialized NOTIFY initializedChanged)

public:
    using PanelImport = std::function<QCoro::Task<bool>()>;

    explicit AppControllerBridge(QObject *parent = nullptr);

    // The QML singleton: the process's instance (C++ ownership); an engine without one gets
    // an idle instance of its own.
    static AppControllerBridge *create(QQmlEngine *engine, QJSEngine *);

    void setController(AppController *controller);
    void setPanelImport(PanelImport import) { m_panelImport = std::move(import); }
    const PanelImport &panelImport() const { return m_panelImport; }

    bool ready() const { return !m_controller.isNull(); }
    bool initialized() const { return m_initialized; }

    Q_INVOKABLE void updateStatus(bool start);
    Q_INVOKABLE void updateStart();
    Q_INVOKABLE void handleBackOrExit();
    Q_INVOKABLE void handleExit();
    Q_INVOKABLE void backBlock();
    // Restarts the core (its failure shown by the controller); true when it went through.
    QCoro::Task<bool> restartCore();
    Q_INVOKABLE void unBackBlock();

    Q_INVOKABLE void changeMode(Mode mode);
    Q_INVOKABLE void updateMode();
    Q_INVOKABLE void updateSystemProxy();
    Q_INVOKABLE void updateTun();
    Q_INVOKABLE void updateAutoLaunch();
    Q_INVOKABLE void toggleWakelock();
    Q_INVOKABLE void updateLocalIp();

    Q_INVOKABLE void selectProxy(const QString &groupName, const QString &proxyName);
    Q_INVOKABLE void updateCurrentGroupName(const QString &groupName);
    Q_INVOKABLE void updateCurrentUnfoldSet(const QStringList &groupNames);
    Q_INVOKABLE void updateGroups();
    Q_INVOKABLE void updateProviders();
    Q_INVOKABLE void delayTest(const QStringList &proxyNames, const QString &testUrl);
    Q_INVOKABLE void proxyDelayTest(const QString &proxyName, const QString &testUrl);
    Q_INVOKABLE QStringList sortProxyNames(const QStringList &proxyNames, ProxiesSortType sortType,
                                           const QString &testUrl) const;

    Q_INVOKABLE void checkForUpdate();
    Q_INVOKABLE void handleClear();
    Q_INVOKABLE void saveScript(const QString &id, const QString &label, const QString &content,
                                const QString &url);
    Q_INVOKABLE void deleteScript(const QString &label);
    Q_INVOKABLE bool scriptExists(const QString &label) const;
    Q_INVOKABLE void selectScript(const QString &id);
    Q_INVOKABLE void syncScript(const QString &id);
    Q_INVOKABLE void updateHotKey(HotAction action, int key, const QVariantList &modifiers);

signals:
    void readyChanged();
    void initializedChanged();
    void delayTestFinished(const QStringList &proxyNames, bool ok);
    void scriptSynced(const QString &id, const QString &error);

private:
    QPointer<AppController> m_controller;
    PanelImport m_panelImport;
    bool m_initialized = false;
};
