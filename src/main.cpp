#include "application.h"
#include "common/base/app_path.h"
#include "common/base/common_print.h"
#include "controller/app_controller_bridge.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_resolver.h"
#include "manager/manager_services.h"
#include "pages/auth_gate_state.h"
#include "pages/core_screens.h"
#include "pages/root_screens.h"
#include "state.h"
#include "widgets/app_navigator_foreign.h"
#include "widgets/icon_file_cache.h"
#include "widgets/target_icon_loader.h"

#include <QApplication>
#include <QDir>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Tavrix_PagesPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_OstrelPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_LogsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ConnectionsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ResourcesPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_AccountPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)

int main(int argc, char *argv[])
{
    // Every library's logging category goes to the application's log from the start.
    CommonPrint::installMessageHandler();
    QApplication qtApp(argc, argv);
    if (!Application::loadAppConfig())
        return 1;
    CommonPrint::log(QStringLiteral("[Init] asset configuration loaded"));
    QApplication::setApplicationName(Application::appName());
    QApplication::setOrganizationName(QStringLiteral("Tavrix"));
    QApplication::setApplicationVersion(QStringLiteral(TAVRIX_VERSION));
    // Closing the window hides it; the application ends only through its exit.
    QApplication::setQuitOnLastWindowClosed(false);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // Until the stored settings are read, texts follow the system's language.
    AppLocalizations::load(LocaleResolver::localeForSetting(std::nullopt));

    // Declared before the application so that it outlives the interface that shows its icons.
    std::unique_ptr<TargetIconLoader> iconLoader;
    Application app;
    // A second instance starts nothing and touches nothing.
    if (!app.acquireInstanceLock())
        return 0;
    // Icons from URLs are cached in the application's own (per-user, private) home.
    IconFileCache::Options iconCacheOptions;
    iconCacheOptions.directory =
        QDir(AppPath::instance().homeDirPath()).filePath(QStringLiteral("icons"));
    iconLoader =
        std::make_unique<TargetIconLoader>(std::make_shared<IconFileCache>(iconCacheOptions));
    TargetIconLoader::setInstance(iconLoader.get());
    AppNavigatorForeign::setInstance(app.navigator());
    // The objects behind the root screens, over the application's cells; the panel's login
    // imports its subscription and a forced logout stops proxying through the controller.
    std::weak_ptr<RootScreens> rootScreens;
    app.setRootSetup([&rootScreens,
                      &app](const Application::RootServices &services) -> std::shared_ptr<void> {
        auto root = std::make_shared<RootScreens>(services.state, services.app, services.config,
                                                  services.view);
        rootScreens = root;
        AppControllerBridge *controller = &services.controller;
        GlobalState *state = &services.state;
        root->authGate().setHooks({
            .importSubscription = [controller] { controller->importPanelSubscription(); },
            .stopProxying = [controller] { controller->updateStatus(false); },
            .notify = [state](const QString &text) { state->showNotifier(text); },
        });
        // The logs, connections and resources pages over the core link and the controller.
        struct Screens {
            std::shared_ptr<RootScreens> root;
            std::unique_ptr<CoreScreens> core;
        };
        return std::make_shared<Screens>(Screens{
            root, std::make_unique<CoreScreens>(CoreScreens::Services{
                      services.state, services.app, services.config, *app.core(),
                      AppPath::instance().homeDirPath(), [&app] { return app.controller(); }})});
    });
    // The managers nest around the root screens once the controller exists.
    app.setManagerSetup([&rootScreens](const ManagerServices &services) {
        if (const std::shared_ptr<RootScreens> root = rootScreens.lock())
            root->startManagers(services);
    });
    QObject::connect(&app, &Application::startFailed, &qtApp,
                     [](int code) { QCoreApplication::exit(code); });
    app.start();
    return QApplication::exec();
}
