#pragma once

#include "common/async/process_instance.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppStateCells;
class ConfigCells;
class GlobalState;
class QJSEngine;
class QQmlEngine;
class ViewState;

// What the proxies screen uses of the application: the runtime and configuration cells, the
// view state derived from them, and the controller's operations on groups, selections and
// delays. The application gives its own; tests and the gallery give cells of their own and
// record the operations.
//
// QML sees the process's instance as the singleton `ProxiesSource`; the screen's view model
// takes it as its `source`.
class ProxiesSource : public QObject, public ProcessInstance<ProxiesSource> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The controller's operations; an empty one does nothing.
    struct Operations {
        // A card's choice (the proxy name, or "" to clear a fixed pick): stored in the
        // current profile at once, sent to the core after the debounce.
        std::function<void(QString group, QString proxy)> selectProxy;
        // The tab layout's current group, stored in the current profile.
        std::function<void(std::optional<QString> group)> updateCurrentGroupName;
        // Tests the named proxies in batches of the concurrency limit; fails when a request
        // failed.
        std::function<QCoro::Task<>(std::vector<QString> names, std::optional<QString> url)>
            delayTest;
        // Tests one proxy; nobody waits for it.
        std::function<void(QString name, std::optional<QString> url)> proxyDelayTest;
        // Downloads the panel's subscription into its profile and applies it; true on success.
        std::function<QCoro::Task<bool>()> importSubscription;
        // A transient notice.
        std::function<void(QString text)> showNotice;
        // Makes the dashboard the shell's current page.
        std::function<void()> toDashboard;
    };

    struct Services {
        // All three must outlive the source; without them it keeps an idle set of its own.
        AppStateCells *app = nullptr;
        ConfigCells *config = nullptr;
        ViewState *view = nullptr;
        Operations operations;
    };

    explicit ProxiesSource(Services services, QObject *parent = nullptr);
    ~ProxiesSource() override;

    // The process's instance (C++ ownership); an engine without one gets an idle one.
    static ProxiesSource *create(QQmlEngine *engine, QJSEngine *);

    AppStateCells &app() const { return *m_services.app; }
    ConfigCells &config() const { return *m_services.config; }
    ViewState &view() const { return *m_services.view; }
    const Operations &operations() const { return m_services.operations; }

private:
    struct Standalone;
    std::unique_ptr<Standalone> m_standalone;
    Services m_services;
};
