/*
 * Connects state cells and platform events to their effects through the services and the optional
 * seams. Page, lifecycle and first-frame events meet in updateDashboardRefreshState(), which
 * starts the refresh ticker after a delay by way of m_refreshTimer or stops it at once. DNS
 * changes go through requestDns() to a single runDns() coroutine, which works off the latest
 * request. The constructor makes the connections, and the destructor withdraws the activity test
 * because it captures this object.
 */
#include "manager/app_state_manager.h"

#include "cells/app_state_cells.h"
#include "cells/view_state.h"
#include "common/async/detached_task.h"
#include "common/async/timings.h"
#include "manager/dashboard_refresh_manager.h"
#include "manager/detection_state.h"
#include "models/dashboard_state.h"
#include "state/state.h"

#include <QPointer>

#include <algorithm>
#include <exception>
#include <utility>

AppStateManager::AppStateManager(Services services, Seams seams, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_seams(std::move(seams))
{
    m_refreshTimer.setSingleShot(true);
    connect(&m_refreshTimer, &QTimer::timeout, this, &AppStateManager::startDashboardRefresh);

    ViewState &view = m_services.view;
    // Every bump of the check counter, and the card coming onto the dashboard.
    connect(view.checkIp(), &StateCell::valueChanged, this, [this] {
        // Changes that leave b false start no check.
        if (m_services.view.checkIp()->value().b)
            m_services.detection.startCheck();
    });
    connect(m_services.app.currentPageLabel(), &StateCell::valueChanged, this,
            &AppStateManager::updateDashboardRefreshState);
    if (m_seams.updateDns) {
        connect(view.autoSetSystemDnsState(), &StateCell::valueChanged, this, [this] {
            const auto &pair = m_services.view.autoSetSystemDnsState()->value();
            // Only both flags together ask for the extra resolver (restore false); if either is
            // off, the saved list is written back.
            requestDns(!(pair.a && pair.b));
        });
    }
    if (m_seams.updateWindowBrightness) {
        const auto pass = [this] {
            const Brightness next = m_services.view.currentBrightness()->value();
            // m_brightness starts empty, so the direct pass() below always delivers the first
            // value; later only a different one gets through.
            if (m_brightness == next)
                return;
            m_brightness = next;
            m_seams.updateWindowBrightness(next);
        };
        connect(view.currentBrightness(), &StateCell::valueChanged, this, pass);
        pass();
    }
    m_services.refresh.setActivityTest([this] { return dashboardVisible(); });
}

AppStateManager::~AppStateManager()
{
    // The ticker lives on; without this manager every tick counts again.
    m_services.refresh.setActivityTest({});
}

void AppStateManager::firstFrameDrawn()
{
    updateDashboardRefreshState();
}

void AppStateManager::handleLifecycle(AppLifecycle state)
{
    // Stored first, because dashboardVisible() reads it in the update at the end.
    m_lifecycle = state;
    GlobalState &global = m_services.state;
    if (state == AppLifecycle::paused || state == AppLifecycle::inactive) {
        if (m_seams.savePreferences)
            m_seams.savePreferences();
        if (m_seams.renderPause)
            m_seams.renderPause();
        global.stopUpdateTasks();
    } else {
        if (m_seams.renderActive)
            m_seams.renderActive();
        // The loop goes on with the tasks of the last start.
        if (state == AppLifecycle::resumed && global.isStart())
            global.startUpdateTasks();
    }
    if (state == AppLifecycle::inactive) {
        // Runs on a later turn of the event loop; with this object as context, the call is dropped
        // if the manager is gone by then.
        QTimer::singleShot(0, this, [this] { m_services.detection.tryStartCheck(); });
    }
    updateDashboardRefreshState();
}

void AppStateManager::handlePlatformBrightness()
{
    if (m_seams.updateBrightness)
        m_seams.updateBrightness();
}

void AppStateManager::handlePointerActivity()
{
    if (m_seams.renderActive)
        m_seams.renderActive();
}

bool AppStateManager::dashboardVisible() const
{
    if (m_services.state.appState().pageLabel != PageLabel::dashboard)
        return false;
    if (m_lifecycle && *m_lifecycle != AppLifecycle::resumed)
        return false;
    // Only a definite false counts as hidden; a missing seam or an empty answer counts as visible.
    return !m_seams.windowVisible || m_seams.windowVisible() != std::optional<bool>(false);
}

void AppStateManager::updateDashboardRefreshState()
{
    if (!dashboardVisible()) {
        // Also cancels a start still pending, so a visit shorter than the delay never starts the
        // ticker.
        m_refreshTimer.stop();
        if (m_refreshActive) {
            m_services.refresh.stop();
            m_refreshActive = false;
        }
        return;
    }
    if (m_refreshActive)
        return;
    // Each call within the delay pushes the start back.
    m_refreshTimer.start(Timings::current().dashboardStart);
}

void AppStateManager::startDashboardRefresh()
{
    if (m_refreshActive)
        return;
    m_services.refresh.start();
    m_refreshActive = true;
    const auto &widgets = m_services.view.dashboardState()->value().dashboardWidgets;
    if (std::ranges::find(widgets, DashboardWidget::networkDetection) != widgets.end())
        m_services.detection.tryStartCheck();
}

void AppStateManager::requestDns(bool restore)
{
    // Holds one request only: if true, false and true arrive during a run, the later ones
    // overwrite the earlier and a single true is carried out afterwards.
    m_dnsWanted = restore;
    if (!m_dnsRunning)
        startDetached(runDns(), QStringLiteral("[DNS]"));
}

QCoro::Task<> AppStateManager::runDns()
{
    // The manager may be destroyed while the update is awaited, so members are touched after it
    // only once self has been tested.
    QPointer<AppStateManager> self(this);
    m_dnsRunning = true;
    while (self && m_dnsWanted) {
        // Emptied before the await, so that a value found there afterwards is a request made
        // during the run.
        const bool restore = *std::exchange(m_dnsWanted, std::nullopt);
        // A local copy keeps the callable alive through the await even if the manager and its
        // seams are destroyed.
        std::function<QCoro::Task<>(bool)> update = m_seams.updateDns;
        try {
            co_await update(restore);
        } catch (...) {
            // A failure is logged and the loop goes on, so a waiting request is still carried out
            // and m_dnsRunning is still reset.
            logFailure(QStringLiteral("[DNS]"), std::current_exception());
        }
    }
    if (self)
        m_dnsRunning = false;
}
