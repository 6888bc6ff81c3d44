#pragma once

#include "cells/derived_cell.h"
#include "models/proxy_state.h"

#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <optional>

class ProxyPlatform;

// Keeps the system proxy in step with the application: set on every network service while
// proxying runs with the system-proxy setting on, removed otherwise. The first evaluation
// happens at construction, so settings left by an earlier run are cleared at start-up. The
// system tools run one change at a time: a change that arrives while one runs waits, and of
// several waiting changes only the newest is applied, so the last change stays in force.
class ProxyManager : public QObject {
    Q_OBJECT
public:
    // Without a system-proxy service (null) nothing happens. Both must outlive this object.
    ProxyManager(DerivedCell<ProxyState> &proxyState, ProxyPlatform *proxy,
                 QObject *parent = nullptr);

    // Whether a run of the system tools is under way or waiting.
    bool isBusy() const { return m_running || m_pending.has_value(); }

signals:
    // A run of the system tools for `state` ended (tests wait for it).
    void applied(const ProxyState &state);

private:
    void onState(const ProxyState &state);
    QCoro::Task<> drain();

    DerivedCell<ProxyState> &m_cell;
    ProxyPlatform *m_proxy;
    std::optional<ProxyState> m_previous;
    std::optional<ProxyState> m_pending;
    bool m_running = false;
};
