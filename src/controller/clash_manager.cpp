/*
 * Joins two flows: pushes from the hub go into the state cells or to the controller, and changes
 * of the cells become calls on the core or the controller. The constructor registers with the hub
 * and connects the cells, and the destructor takes the registration back. Work that waits for the
 * core runs detached, so a push or a cell change returns without waiting for the answer.
 */
#include "controller/clash_manager.h"

#include "cells/app_state_cells.h"
#include "cells/cell_operations.h"
#include "cells/config_cells.h"
#include "cells/view_state.h"
#include "clash/clash_core.h"
#include "clash/clash_message.h"
#include "common/async/debouncer.h"
#include "common/async/detached_task.h"
#include "common/async/timings.h"
#include "controller/app_controller.h"
#include "controller/limit_notices.h"
#include "state/state.h"

#include <QPointer>

ClashManager::ClashManager(Services services, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_openLogs(services.config.appSetting()->value().openLogs)
{
    m_services.hub.addListener(this);
    ViewState &view = m_services.view;
    connect(view.needSetup(), &StateCell::valueChanged, this,
            [this] { m_services.controller.handleChangeProfile(); });
    connect(view.coreState(), &StateCell::valueChanged, this, [this] {
        startDetached(m_services.core.setState(m_services.view.coreState()->value()),
                      QStringLiteral("[CoreState]"));
    });
    connect(view.updateParams(), &StateCell::valueChanged, this, [this] {
        // A change made while not started is dropped here, not queued.
        if (m_services.state.isStart())
            m_services.controller.updateClashConfigDebounce();
    });
    connect(m_services.config.appSetting(), &StateCell::valueChanged, this, [this] {
        const bool openLogs = m_services.config.appSetting()->value().openLogs;
        // The cell reports a change of any application setting, so the last seen switch is
        // compared: with openLogs still true, a change elsewhere in the settings does not call
        // startLog a second time.
        if (openLogs == m_openLogs)
            return;
        m_openLogs = openLogs;
        if (openLogs)
            m_services.core.startLog();
        else
            m_services.core.stopLog();
    });
}

ClashManager::~ClashManager()
{
    m_services.hub.removeListener(this);
}

void ClashManager::onLog(const Log &log)
{
    CellOperations::append(*m_services.app.logs(), log);
    if (log.logLevel == LogLevel::error)
        m_services.state.showNotifier(log.payload);
}

void ClashManager::onDelay(const Delay &delay)
{
    m_services.controller.setDelay(delay);
    // A burst of results refreshes the groups once, after the last of them.
    m_services.debouncer.call(
        FunctionTag::updateDelay, [this] { m_services.controller.updateGroupsDebounce(); },
        Timings::current().delayResults, this);
}

void ClashManager::onRequest(const TrackerInfo &request)
{
    CellOperations::append(*m_services.app.requests(), request);
}

void ClashManager::onLoaded(const QString &providerName)
{
    // The lambda captures nothing and takes its values as parameters, because parameters are
    // copied into the coroutine's frame, while captures would die with the temporary lambda at the
    // first suspension.
    startDetached(
        [](QPointer<ClashManager> self, QString name) -> QCoro::Task<> {
            if (!self)
                co_return;
            const auto provider = co_await self->m_services.core.getExternalProvider(name);
            // The manager may have been destroyed while the core was answering, so the pointer is
            // checked again before use.
            if (!self)
                co_return;
            if (provider)
                self->m_services.controller.setProvider(*provider);
            // Runs even when no provider came back.
            self->m_services.controller.updateGroupsDebounce();
        }(QPointer<ClashManager>(this), providerName),
        QStringLiteral("[Provider]"));
}

void ClashManager::onLimit(const CoreLimit &limit)
{
    m_services.state.showNotifier(LimitNotices::groupsPastLimit(limit));
}
