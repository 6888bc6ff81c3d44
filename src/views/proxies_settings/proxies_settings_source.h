#pragma once

#include "common/async/process_instance.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class ConfigCells;
class GlobalState;
class QJSEngine;
class QQmlEngine;

// What the proxies screen's settings use of the application: the configuration cells (the
// proxies style and the node exclusion filter), the configuration held by the global state
// (the health-check time-out) and the debounced apply of the profile.
//
// QML sees the process's instance as the singleton `ProxiesSettingsSource`.
class ProxiesSettingsSource : public QObject, public ProcessInstance<ProxiesSettingsSource> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Services {
        // Both must outlive the source.
        GlobalState &state;
        ConfigCells &config;
        // The full apply of the profile, 600 ms after the last request.
        std::function<void()> applyProfileDebounce;
    };

    explicit ProxiesSettingsSource(Services services, QObject *parent = nullptr);
    ~ProxiesSettingsSource() override;

    // The process's instance (C++ ownership); an engine without one gets one over a state
    // and cells of its own.
    static ProxiesSettingsSource *create(QQmlEngine *engine, QJSEngine *);
    static std::unique_ptr<ProxiesSettingsSource> standalone();

    GlobalState &state() const { return m_services.state; }
    ConfigCells &config() const { return m_services.config; }
    void applyProfileDebounce() const;

private:
    struct Owned;
    std::unique_ptr<Owned> m_owned;
    Services m_services;
};
