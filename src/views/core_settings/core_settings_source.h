#pragma once

#include "common/async/process_instance.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

class AppStateCells;
class ConfigCells;
class GlobalState;
class QJSEngine;
class QQmlEngine;
class ScreenContext;

// What the core-settings pages work through, from the screen context: the configuration
// cells they edit, the run time they look at, the notices and confirmations of the global
// state, and the handling of the TUN options. QML sees the process's instance as the singleton
// `CoreSettingsSource`; an engine without one (the gallery, screen tests) gets an instance
// of its own over the process's screen context.
class CoreSettingsSource : public QObject, public ProcessInstance<CoreSettingsSource> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The context must outlive this object.
    explicit CoreSettingsSource(ScreenContext &context, QObject *parent = nullptr);
    ~CoreSettingsSource() override;

    static CoreSettingsSource *create(QQmlEngine *engine, QJSEngine *);

    GlobalState &state() const;
    AppStateCells &app() const;
    ConfigCells &config() const;

    // The reset confirmation; true only when confirmed.
    QCoro::Task<bool> confirmReset() const;
    // After a change of a TUN option that a running core takes only on a restart: the live
    // parameters go out at once while proxying is stopped; while it runs, a notice offers to
    // restart the core.
    void networkConfigChanged() const;

private:
    ScreenContext &m_context;
};
