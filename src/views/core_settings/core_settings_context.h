#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class AppStateCells;
class ConfigCells;
class GlobalState;
class QJSEngine;
class QQmlEngine;

// What the core-settings pages work through: the configuration cells they edit, the run time
// they look at, the notices and confirmations of the global state, and the controller's live
// update and core restart. QML sees the process's instance as the singleton
// `CoreSettingsContext`; an engine without one (the gallery, screen tests) gets an instance
// over cells of its own.
class CoreSettingsContext : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The controller's operations; an empty one does nothing.
    struct Operations {
        // Sends the core's live parameters now, with the loading indicator; a failure is the
        // controller's to show.
        std::function<QCoro::Task<>()> updateClashConfig;
        // Restarts the core; true when it went through.
        std::function<QCoro::Task<bool>()> restartCore;
    };

    struct Services {
        GlobalState &state;
        AppStateCells &app;
        ConfigCells &config;
        Operations operations;
    };

    // The services must outlive the context.
    explicit CoreSettingsContext(Services services, QObject *parent = nullptr);
    ~CoreSettingsContext() override;

    static void setProcessInstance(CoreSettingsContext *context);
    static CoreSettingsContext *create(QQmlEngine *engine, QJSEngine *);
    // An instance over cells of its own, without a controller.
    static std::unique_ptr<CoreSettingsContext> standalone();

    GlobalState &state() const { return m_services.state; }
    AppStateCells &app() const { return m_services.app; }
    ConfigCells &config() const { return m_services.config; }
    const Operations &operations() const { return m_services.operations; }

    // Whether proxying is started (its run time is set).
    bool isStarted() const;
    void showNotifier(const QString &text) const;
    // The reset confirmation; true only when confirmed.
    QCoro::Task<bool> confirmReset() const;
    // After a change of a TUN option: sent to the core at once while proxying is stopped;
    // while it runs, a notice offers to restart the core.
    void networkConfigChanged();

private:
    struct Owned;

    std::unique_ptr<Owned> m_owned;
    Services m_services;
};
