#pragma once

#include "cells/state_refs.h"
#include "clash/app_message_listener.h"

#include <QObject>
#include <QString>

class AppController;
class AppStateCells;
class ClashCore;
class ClashMessage;
class ConfigCells;
class Debouncer;
class GlobalState;
class ViewState;

// The one listener of what the core pushes, and the place where changes of the cells become
// actions on the core: a new profile, script or overridden DNS applies the profile again, a
// change of the live overrides updates a running core, a new core state is sent at once and
// the log switch starts or stops the core's log stream. Only changes after it was made count.
class ClashManager : public QObject, public AppMessageListener {
    Q_OBJECT
public:
    // Everything given must outlive this object.
    // The state first, then what this class needs besides.
    struct Services : StateRefs {
        ClashCore &core;
        ClashMessage &hub;
        Debouncer &debouncer;
        AppController &controller;
    };

    explicit ClashManager(Services services, QObject *parent = nullptr);
    ~ClashManager() override;

    void onLog(const Log &log) override;
    void onDelay(const Delay &delay) override;
    void onRequest(const TrackerInfo &request) override;
    void onLoaded(const QString &providerName) override;
    // The groups (or providers) a job of the core left members out of are named in a notice.
    void onLimit(const CoreLimit &limit) override;

private:
    Services m_services;
    bool m_openLogs = false;
};
