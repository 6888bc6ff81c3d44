/*
 * Copies the local address and the brightness from the platform into app state cells, each after a
 * wait during which this object may be destroyed, so both hold a guarded pointer to it.
 */
#include "controller/system_refresh.h"

#include "cells/app_state_cells.h"
#include "cells/cell_operations.h"
#include "common/async/timings.h"
#include "controller/controller_platform.h"

#include <QPointer>

#include <QCoro/QCoroTimer>

SystemRefresh::SystemRefresh(GlobalState &state, AppStateCells &app, ControllerPlatform &platform,
                             QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_app(app)
    , m_platform(platform)
{
}

QCoro::Task<> SystemRefresh::updateLocalIp()
{
    QPointer<SystemRefresh> self(this);
    CellOperations::setLocalIp(*m_app.localIp(), m_state, std::nullopt);
    co_await QCoro::sleepFor(Timings::current().localIpLoading);
    if (!self)
        co_return;
    CellOperations::setLocalIp(*m_app.localIp(), m_state, m_platform.localIpAddress());
}

void SystemRefresh::updateBrightness()
{
    // The brightness is read when the callback runs, not when it is queued.
    m_platform.afterNextFrame([self = QPointer<SystemRefresh>(this)] {
        if (self)
            self->m_app.systemBrightness()->setValue(self->m_platform.platformBrightness());
    });
}
