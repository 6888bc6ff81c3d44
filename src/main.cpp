#include "app/application.h"
#include "app/root_screens.h"
#include "app/start_problem.h"
#include "common/base/app_path.h"
#include "common/base/common_print.h"
#include "common/base/leak_check.h"
#include "common/desktop/renderer_choice.h"
#include "common/platform/exit_watchdog.h"
#include "common/platform/heap_release.h"
#include "common/platform/session_bus.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_resolver.h"
#include "pages/app_qml_modules.h"
#include "widgets/icons/icon_file_cache.h"
#include "widgets/icons/target_icon_loader.h"
#include "widgets/navigation/app_navigator_foreign.h"
#include "widgets/style/software_elevation.h"

#include <QApplication>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

#include <chrono>
#include <memory>
#include <optional>

namespace {
// How long the teardown after the event loop may take before the process ends without it.
constexpr std::chrono::milliseconds kTeardownGrace{500};
} // namespace

int main(int argc, char *argv[])
{
    // Threads share two allocator arenas, so a worker's burst of work (a large profile read)
    // does not leave an arena of its own behind; set before any thread starts.
    HeapRelease::limitArenas(2);
    // Every library's logging category goes to the application's log from the start.
    CommonPrint::installMessageHandler();
    SessionBus::preventAutolaunch();
    // The QML comes compiled into the program (or is compiled as it loads, in the test build):
    // nothing is to be gained from Qt's disk cache of compiled QML, and a cache file cut short
    // on a full disk would end a later start. Set before anything of QML exists.
    if (!qEnvironmentVariableIsSet("QML_DISABLE_DISK_CACHE"))
        qputenv("QML_DISABLE_DISK_CACHE", "1");
    // Declared before the application so that it watches the application's teardown too.
    std::optional<ExitWatchdog> teardown;
    LeakCheck::beforeApplicationTeardown();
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
    if (RendererChoice::applyForThisMachine() == RendererChoice::Renderer::Software)
        CommonPrint::log(QStringLiteral("[Init] no graphics device: Qt Quick draws in software"));
    // Until the stored settings are read, texts follow the system's language.
    AppLocalizations::load(LocaleResolver::localeForSetting(std::nullopt));

    // Declared before the application so that it outlives the interface that shows its icons.
    std::unique_ptr<TargetIconLoader> iconLoader;
    Application app;
    // A second instance starts nothing and touches nothing; a launch that cannot start says
    // why before it ends.
    if (const Application::Launch launch = app.acquireInstanceLock(); !launch) {
        if (!launch.problem.isEmpty())
            StartProblem::show(Application::appName(), launch.problem);
        return launch.exitCode;
    }
    // Icons from URLs are cached in the application's own (per-user, private) home.
    IconFileCache::Options iconCacheOptions;
    iconCacheOptions.directory =
        QDir(AppPath::instance().homeDirPath()).filePath(QStringLiteral("icons"));
    iconLoader =
        std::make_unique<TargetIconLoader>(std::make_shared<IconFileCache>(iconCacheOptions));
    TargetIconLoader::setProcessInstance(iconLoader.get());
    AppNavigatorForeign::setInstance(app.navigator());
    SoftwareElevation::installIfSoftware(*app.engine());
    // The objects behind the root screens over the application's cells, and the managers
    // around them.
    RootScreens::install(app);
    QObject::connect(&app, &Application::startFailed, &qtApp,
                     [](int code) { QCoreApplication::exit(code); });
    app.start();
    const int code = QApplication::exec();
    teardown.emplace(kTeardownGrace, code);
    return code;
}
