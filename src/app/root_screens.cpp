#include "app/root_screens.h"

#include "app/app_desktop_actions.h"
#include "app/application.h"
#include "app/clash_core_link.h"
#include "app/controller_commands.h"
#include "app/core_screens.h"
#include "app/tool_screens.h"
#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "clash/clash_core.h"
#include "common/async/debouncer.h"
#include "controller/app_secure_store.h"
#include "controller/hot_key_bindings.h"
#include "controller/profile_selection.h"
#include "controller/script_operations.h"
#include "l10n/app_localizations.h"
#include "manager/heap_upkeep.h"
#include "manager/manager_nest.h"
#include "manager/manager_services.h"
#include "manager/theme_manager.h"
#include "pages/auth_gate_state.h"
#include "pages/home_model.h"
#include "pages/page_requests.h"
#include "pages/window_chrome.h"
#include "plugins/app_channel.h"
#include "plugins/desktop_app_channel.h"
#include "plugins/network_connectivity.h"
#include "plugins/platform_plugins.h"
#include "screen_context/screen_context.h"
#include "widgets/style/theme.h"
#ifdef TAVRIX_X11_HOT_KEYS
#include "plugins/x11_hot_key_platform.h"
#endif
#include "state/state.h"
#include "views/dashboard/dashboard_context.h"
#include "views/ostrel/panel_client_auth.h"
#include "widgets/navigation/navigator.h"
#include "window_ext/window_ext_manager.h"

#include <QCoreApplication>
#include <QWindow>

namespace {
// How long a change of the theme's colours takes.
constexpr int kThemeTransitionMs = 200;
// Freed memory goes back to the system this long after the last page change, profile or
// group change, or hiding of the window.
constexpr std::chrono::milliseconds kHeapQuiet{2000};
} // namespace

RootScreens::RootScreens(AppStateCells &app, ConfigCells &config, ViewState &view,
                         AppNavigator &navigator)
    : m_config(config)
    , m_panelAuth(std::make_unique<PanelClientAuth>())
    , m_authGate(std::make_unique<AuthGateState>(*m_panelAuth))
    , m_home(std::make_unique<HomeModel>(view, app, config))
    , m_pages(std::make_unique<PageRequests>(navigator, *Navigator::instance()))
    , m_chrome(std::make_unique<WindowChrome>(app, config))
    , m_plugins(std::make_unique<PlatformPlugins>(PlatformPlugins::Settings{
          .isService = false,
          .text =
              [](const QString &key) { return AppLocalizations::instance().messageForKey(key); },
          .installAppNative =
              [](PlatformChannel &channel) {
                  DesktopAppChannel::install(channel, DesktopAppChannel::shippedIcons());
              },
          .core = {},
      }))
{
    m_authGate->holdScreens();
    PanelAuth::setProcessInstance(m_panelAuth.get());
    AuthGateState::setProcessInstance(m_authGate.get());
    HomeModel::setProcessInstance(m_home.get());
    WindowChrome::setProcessInstance(m_chrome.get());
}

RootScreens::~RootScreens()
{
    m_managers.reset();
    WindowChrome::setProcessInstance(nullptr);
    HomeModel::setProcessInstance(nullptr);
    AuthGateState::setProcessInstance(nullptr);
    PanelAuth::setProcessInstance(nullptr);
}

void RootScreens::install(Application &application)
{
    // The root screens live as long as the root view; the managers join them once the
    // controller exists.
    auto current = std::make_shared<std::weak_ptr<RootScreens>>();
    Application *app = &application;
    application.setRootSetup([current, app](const Application::RootServices &services) {
        auto root = std::make_shared<RootScreens>(services.app, services.config, services.view,
                                                  services.navigator);
        *current = root;
        // A keychain that answers late (its unlock prompt was answered after the start) may
        // hold the login the start could not read.
        QObject::connect(&services.secrets, &AppSecureStore::availableAgain, &root->panelAuth(),
                         &PanelAuth::storedLoginMayBeAvailable);
        // The screens over the screen context: the state, the cells, the controller's
        // operations, the core link and the desktop. Each member uses only those declared
        // before it, so that what uses a service ends before the service: the root screens
        // (whose platform channels the desktop uses) go last, the screens over the context
        // first.
        struct Screens {
            Screens(ControllerCommands::ControllerAccess controller, AppChannel *appChannel,
                    ClashCore &clash, const Application::RootServices &services)
                : commands(std::move(controller), *services.app.logs(), &services.panelImport)
                , core(clash)
                , desktop(appChannel)
                , hotKeys(services.config)
                , scripts(services.state, services.config, &Application::downloadScript)
                , selection(services.config)
            {
            }
            ~Screens()
            {
                // The login gate, one of the root screens, stops using the context first.
                if (root)
                    root->authGate().setContext(nullptr);
            }
            Screens(const Screens &) = delete;
            Screens &operator=(const Screens &) = delete;

            std::shared_ptr<RootScreens> root;
            ControllerCommands commands;
            ClashCoreLink core;
            AppDesktopActions desktop;
            HotKeyBindings hotKeys;
            ScriptOperations scripts;
            ProfileSelection selection;
            std::unique_ptr<ScreenContext> context;
            std::unique_ptr<DashboardContext> dashboard;
            std::unique_ptr<CoreScreens> coreScreens;
            std::unique_ptr<ToolScreens> tools;
        };
        AppChannel *appChannel = &root->plugins().app();
        auto screens = std::make_shared<Screens>([app] { return app->controller(); }, appChannel,
                                                 *app->core(), services);
        screens->context = std::make_unique<ScreenContext>(
            ScreenContext::Services{{services.state, services.app, services.config, services.view},
                                    screens->commands,
                                    screens->core,
                                    screens->desktop,
                                    screens->hotKeys,
                                    screens->scripts,
                                    screens->selection});
        ScreenContext::setProcessInstance(screens->context.get());
        // A login imports the panel's subscription, a forced logout stops proxying.
        root->authGate().setContext(screens->context.get());
        screens->dashboard = std::make_unique<DashboardContext>(DashboardContext::Services{
            .screens = *screens->context,
            .debouncer = Debouncer::instance(),
            .detection = services.detection,
            .refresh = services.refresh,
            .store = services.store,
            .appName = Application::appName(),
        });
        DashboardContext::setProcessInstance(screens->dashboard.get());
        screens->root = std::move(root);
        screens->coreScreens = std::make_unique<CoreScreens>(*screens->context);
        screens->tools = std::make_unique<ToolScreens>(*screens->context);
        return std::shared_ptr<void>(std::move(screens));
    });
    application.setManagerSetup(
        [current](const ManagerServices &services, const ManagerSeams &seams) {
            if (const std::shared_ptr<RootScreens> root = current->lock())
                root->startManagers(services, seams);
        });
    QObject::connect(&application, &Application::rootViewShown, &application, [current] {
        if (const std::shared_ptr<RootScreens> root = current->lock())
            root->finishStart();
    });
}

void RootScreens::finishStart()
{
    // Decoding the icon and loading the network backend would delay the first frame.
    DesktopAppChannel::applyLauncherIcon(DesktopAppChannel::shippedIcons(),
                                         m_config.themeSetting()->value().useLightIcon);
    if (m_connectivity)
        m_connectivity->start();
    m_authGate->releaseScreens();
}

void RootScreens::startManagers(const ManagerServices &given, const ManagerSeams &seams)
{
    ManagerServices services = given;
    if (!services.windowExt) {
        m_windowExt = std::make_unique<WindowExtManager>();
        m_windowExt->attach(QCoreApplication::instance());
        services.windowExt = m_windowExt.get();
    }
    if (!services.connectivity) {
        m_connectivity = std::make_unique<NetworkConnectivity>();
        services.connectivity = m_connectivity.get();
    }
#ifdef TAVRIX_X11_HOT_KEYS
    if (!services.hotKeys) {
        auto x11 = std::make_unique<X11HotKeyPlatform>();
        if (x11->isAvailable()) {
            services.hotKeys = x11.get();
            m_hotKeys = std::move(x11);
        }
    }
#endif
    m_managers = std::make_unique<ManagerNest>(services, seams);
    m_chrome->setWindow(services.appWindow);

    // What a left page, an import or a new setup freed goes back to the system once things
    // are quiet again, and so does what the window's frames held once it is hidden.
    m_heap = std::make_unique<HeapUpkeep>(kHeapQuiet);
    m_heap->watch(services.app.currentPageLabel());
    m_heap->watch(services.app.groups());
    m_heap->watch(services.config.profiles());
    if (services.window) {
        QObject::connect(services.window, &QWindow::visibleChanged, m_heap.get(),
                         [heap = m_heap.get()](bool visible) {
                             if (!visible)
                                 heap->request();
                         });
    }

    // The theme follows the theme settings and the system's brightness; colour changes are
    // animated.
    Theme *theme = Theme::instance();
    ThemeManager *themeManager = &m_managers->theme();
    theme->setTransitionDuration(kThemeTransitionMs);
    const auto applySettings = [theme, themeManager] {
        theme->setSettings(themeManager->themeSettings());
    };
    QObject::connect(themeManager, &ThemeManager::rebuilt, themeManager, applySettings);
    applySettings();
    ValueCell<Brightness> *brightness = services.app.systemBrightness();
    const auto applyBrightness = [theme, brightness] {
        theme->setSystemDark(brightness->value() == Brightness::dark);
    };
    QObject::connect(brightness, &StateCell::valueChanged, themeManager, applyBrightness);
    applyBrightness();
}
