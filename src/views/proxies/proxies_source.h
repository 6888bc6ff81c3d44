#pragma once

#include "common/async/process_instance.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

class AppStateCells;
class ConfigCells;
class QJSEngine;
class QQmlEngine;
class ScreenContext;
class ViewState;

// What the proxies screen uses of the application, through the screen context: the runtime
// and configuration cells, the view state derived from them, and the controller's operations
// on groups, selections and delays.
//
// QML sees the process's instance as the singleton `ProxiesSource`; an engine without one
// (the gallery, screen tests) gets an instance of its own over the process's screen context.
// The screen's view model takes it as its `source`.
class ProxiesSource : public QObject, public ProcessInstance<ProxiesSource> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The context must outlive the source.
    explicit ProxiesSource(ScreenContext &context, QObject *parent = nullptr);
    ~ProxiesSource() override;

    static ProxiesSource *create(QQmlEngine *engine, QJSEngine *);

    AppStateCells &app() const;
    ConfigCells &config() const;
    ViewState &view() const;

    // A card's choice (the proxy name, or "" to clear a fixed pick): stored in the current
    // profile at once, sent to the core after the debounce.
    void selectProxy(const QString &group, const QString &proxy) const;
    // The tab layout's current group, stored in the current profile.
    void updateCurrentGroupName(const std::optional<QString> &group) const;
    // Tests the named proxies in batches of the concurrency limit; fails when a request
    // failed.
    QCoro::Task<> delayTest(std::vector<QString> names, std::optional<QString> url) const;
    // Tests one proxy; nobody waits for it.
    void proxyDelayTest(const QString &name, const std::optional<QString> &url) const;
    // Downloads the panel's subscription into its profile and applies it; true on success.
    QCoro::Task<bool> importSubscription() const;
    // A transient notice.
    void showNotice(const QString &text) const;
    // Makes the dashboard the shell's current page.
    void toDashboard() const;

private:
    ScreenContext &m_context;
};
