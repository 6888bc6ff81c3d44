// Child of the start-up tests: the application as main() builds it, which once initialised
// leaves through one of the exit paths a user or the system takes:
//   exit_path_probe tray       the tray menu's Exit
//   exit_path_probe quit       the system's quit request (application menu, session end)
//   exit_path_probe teardown   the root view going away
// Its exit code is the application's own. The core is found next to the application
// (TAVRIX_BIN_DIR).
#include "app/application.h"
#include "app/root_screens.h"
#include "common/base/app_path.h"
#include "common/base/common_print.h"
#include "common/base/leak_check.h"
#include "common/desktop/system_tray.h"
#include "l10n/app_localizations.h"
#include "pages/app_qml_modules.h"
#include "state/state.h"
#include "widgets/navigation/app_navigator_foreign.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <functional>
#include <iostream>

namespace {

// Runs `then` once the controller has finished its initialisation.
void whenInitialised(Application &app, std::function<void()> then)
{
    auto *poll = new QTimer(&app);
    QObject::connect(poll, &QTimer::timeout, &app, [&app, poll, then = std::move(then)] {
        if (!app.globalState() || !app.globalState()->appState().isInit)
            return;
        poll->deleteLater();
        poll->stop();
        then();
    });
    poll->start(20);
}

} // namespace

int main(int argc, char *argv[])
{
    CommonPrint::installMessageHandler();
    LeakCheck::beforeApplicationTeardown();
    QApplication qtApp(argc, argv);
    const QString path = QCoreApplication::arguments().value(1);
    if (path != QLatin1String("tray") && path != QLatin1String("quit") &&
        path != QLatin1String("teardown"))
        return 64;
    if (!Application::loadAppConfig())
        return 1;
    QApplication::setApplicationName(Application::appName());
    QApplication::setOrganizationName(QStringLiteral("Tavrix"));
    QApplication::setQuitOnLastWindowClosed(false);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    AppPath::Roots roots = AppPath::standardRoots();
    roots.executableDirectory = qEnvironmentVariable("TAVRIX_BIN_DIR");
    AppPath::setInstanceRoots(roots);

    Application app;
    if (const Application::Launch launch = app.acquireInstanceLock(); !launch)
        return launch.exitCode;
    AppNavigatorForeign::setInstance(app.navigator());
    RootScreens::install(app);
    QObject::connect(&app, &Application::startFailed, &qtApp,
                     [](int code) { QCoreApplication::exit(code); });
    whenInitialised(app, [&app, path] {
        std::cout << "[Probe] initialised, leaving through: " << path.toStdString() << std::endl;
        if (path == QLatin1String("tray")) {
            // The Exit entry of the tray's menu, chosen as a user does.
            auto *tray = app.findChild<SystemTray *>();
            QAction *exit = nullptr;
            const QString label =
                AppLocalizations::instance().messageForKey(QStringLiteral("exit"));
            for (QAction *action :
                 tray && tray->menu() ? tray->menu()->actions() : QList<QAction *>{}) {
                if (action->text() == label)
                    exit = action;
            }
            if (!exit) {
                QCoreApplication::exit(70);
                return;
            }
            exit->trigger();
        } else if (path == QLatin1String("quit")) {
            QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
        } else {
            for (QWindow *window : QGuiApplication::topLevelWindows()) {
                if (qobject_cast<QQuickWindow *>(window))
                    window->deleteLater();
            }
        }
    });
    app.start();
    return QApplication::exec();
}
