#pragma once

#include "common/async/process_instance.h"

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
// they look at, the notices and confirmations of the global state, and the settings'
// handling of the TUN options. QML sees the process's instance as the singleton
// `CoreSettingsContext`; an engine without one (the gallery, screen tests) gets an instance
// over cells of its own.
class CoreSettingsContext : public QObject, public ProcessInstance<CoreSettingsContext> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The application's operations; an empty one does nothing.
    struct Operations {
        // After a change of a TUN option that a running core takes only on a restart: the
        // live parameters go out at once while proxying is stopped; while it runs, a notice
        // offers to restart the core.
        std::function<void()> applyTunOption;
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

    static CoreSettingsContext *create(QQmlEngine *engine, QJSEngine *);
    // An instance over cells of its own, without a controller.
    static std::unique_ptr<CoreSettingsContext> standalone();

    GlobalState &state() const { return m_services.state; }
    AppStateCells &app() const { return m_services.app; }
    ConfigCells &config() const { return m_services.config; }
    const Operations &operations() const { return m_services.operations; }

    // The reset confirmation; true only when confirmed.
    QCoro::Task<bool> confirmReset() const;
    // After a change of a TUN option (Operations::applyTunOption).
    void networkConfigChanged() const;

private:
    struct Owned;

    std::unique_ptr<Owned> m_owned;
    Services m_services;
};
