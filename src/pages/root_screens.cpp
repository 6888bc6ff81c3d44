#include "pages/root_screens.h"

#include "pages/auth_gate_state.h"
#include "pages/home_model.h"
#include "state.h"
#include "views/dashboard/dashboard_context.h"
#include "views/ostrel/panel_client_auth.h"

RootScreens::RootScreens(GlobalState &state, AppStateCells &app, ConfigCells &config,
                         ViewState &view)
    : m_panelAuth(std::make_unique<PanelClientAuth>())
    , m_authGate(std::make_unique<AuthGateState>(*m_panelAuth))
    , m_home(std::make_unique<HomeModel>(view, app, config))
{
    m_authGate->setHooks({
        .importSubscription = {},
        .stopProxying = {},
        .notify = [&state](const QString &text) { state.showNotifier(text); },
    });
    PanelAuth::setProcessInstance(m_panelAuth.get());
    AuthGateState::setProcessInstance(m_authGate.get());
    HomeModel::setProcessInstance(m_home.get());
}

void RootScreens::setDashboard(std::unique_ptr<DashboardContext> dashboard)
{
    m_dashboard = std::move(dashboard);
    DashboardContext::setProcessInstance(m_dashboard.get());
}

RootScreens::~RootScreens()
{
    DashboardContext::setProcessInstance(nullptr);
    HomeModel::setProcessInstance(nullptr);
    AuthGateState::setProcessInstance(nullptr);
    PanelAuth::setProcessInstance(nullptr);
}
