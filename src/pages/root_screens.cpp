/*
 * Builds the objects behind the root screens and publishes three of them as process instances
 * until the destructor withdraws them. install() registers a callback that creates the set from
 * the application's services, gives the login gate its controller hooks, and hands the set back as
 * an untyped shared pointer, whose holders decide how long the singletons stay.
 */
#include "pages/root_screens.h"

#include "application.h"
#include "controller/app_controller_bridge.h"
#include "pages/auth_gate_state.h"
#include "pages/home_model.h"
#include "pages/page_requests.h"
#include "state.h"
#include "views/ostrel/panel_client_auth.h"
#include "widgets/navigator.h"

RootScreens::RootScreens(GlobalState &state, AppStateCells &app, ConfigCells &config,
                         ViewState &view, AppNavigator &navigator)
    : m_panelAuth(std::make_unique<PanelClientAuth>())
    , m_authGate(std::make_unique<AuthGateState>(*m_panelAuth))
    , m_home(std::make_unique<HomeModel>(view, app, config))
    , m_pages(std::make_unique<PageRequests>(navigator, *Navigator::instance()))
{
    // The notice hook keeps a reference to `state`, which therefore has to outlive the gate.
    m_authGate->setHooks({
        .importSubscription = {},
        .stopProxying = {},
        .notify = [&state](const QString &text) { state.showNotifier(text); },
    });
    PanelAuth::setProcessInstance(m_panelAuth.get());
    AuthGateState::setProcessInstance(m_authGate.get());
    HomeModel::setProcessInstance(m_home.get());
}

RootScreens::~RootScreens()
{
    // The destructor body runs before the members are destroyed, so no process instance is left
    // pointing at a freed object.
    HomeModel::setProcessInstance(nullptr);
    AuthGateState::setProcessInstance(nullptr);
    PanelAuth::setProcessInstance(nullptr);
}

void RootScreens::install(Application &application)
{
    application.setRootSetup([](const Application::RootServices &services) {
        auto root = std::make_shared<RootScreens>(services.state, services.app, services.config,
                                                  services.view, services.navigator);
        // The hooks run after this call has ended, so they capture pointers to the long-lived
        // objects and not the `services` reference.
        AppControllerBridge *controller = &services.controller;
        GlobalState *state = &services.state;
        root->authGate().setHooks({
            .importSubscription = [controller] { controller->importPanelSubscription(); },
            .stopProxying = [controller] { controller->updateStatus(false); },
            .notify = [state](const QString &text) { state->showNotifier(text); },
        });
        // The void pointer keeps the original deleter, so the last release still runs
        // ~RootScreens().
        return std::shared_ptr<void>(std::move(root));
    });
}
