#pragma once

#include "common/async/process_instance.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class ConfigCells;
class GlobalState;
class QJSEngine;
class QQmlEngine;
class ScreenContext;

// What the proxies screen's settings use of the application, through the screen context: the
// configuration cells (the proxies style and the node exclusion filter), the configuration
// held by the global state (the health-check time-out) and the debounced apply of the profile.
//
// QML sees the process's instance as the singleton `ProxiesSettingsSource`; an engine without
// one (the gallery, screen tests) gets an instance of its own over the process's screen
// context.
class ProxiesSettingsSource : public QObject, public ProcessInstance<ProxiesSettingsSource> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The context must outlive the source.
    explicit ProxiesSettingsSource(ScreenContext &context, QObject *parent = nullptr);
    ~ProxiesSettingsSource() override;

    static ProxiesSettingsSource *create(QQmlEngine *engine, QJSEngine *);

    GlobalState &state() const;
    ConfigCells &config() const;
    // The full apply of the profile, 600 ms after the last request.
    void applyProfileDebounce() const;

private:
    ScreenContext &m_context;
};
