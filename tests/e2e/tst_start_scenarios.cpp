// The application's start and its companions as a user meets them, each in a fresh home
// against the demo panel, the stand-in core and the stand-in macOS tools: a silent launch, a
// core that cannot be initialised, a keychain that cannot ask the user, the tray's texts.

#include "clash/clash_core.h"
#include "common/async/timings.h"
#include "common/desktop/system_tray.h"
#include "l10n/app_localizations.h"
#include "screen_context/screen_context.h"
#include "state/message_manager.h"
#include "support/app_fixture.h"
#include "support/private_session_bus.h"
#include "support/scenario_main.h"
#include "support/test_step.h"
#include "views/dashboard/dashboard_context.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QStandardPaths>
#include <QtTest>

#include <algorithm>

namespace {

// Starts the demo panel and the application, and logs in as the demo user with "remember me"
// ticked, from the login page to the dashboard.
void logInAskingToBeRemembered(AppFixture &app)
{
    app.startPanel();
    app.start();
    QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("loginPage")), 30000);
    app.window()->resize(1280, 800);
    STEP(app.click(QStringLiteral("rememberBox")));
    STEP(app.fillIn(QStringLiteral("emailField"), QStringLiteral("demo@tavrix.local")));
    STEP(app.fillIn(QStringLiteral("passwordField"), QStringLiteral("tavrix-demo")));
    app.key(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("dashboardView")), 15000);
}

// The texts of the tray menu's entries, top to bottom (separators left out).
QStringList trayTexts(const AppFixture &app)
{
    QStringList out;
    auto *tray = app.app().findChild<SystemTray *>();
    for (QAction *action : tray && tray->menu() ? tray->menu()->actions() : QList<QAction *>{}) {
        if (!action->isSeparator())
            out << action->text();
    }
    return out;
}

// The tray menu's entry showing `text`, or null.
QAction *trayEntry(const AppFixture &app, const QString &text)
{
    auto *tray = app.app().findChild<SystemTray *>();
    for (QAction *action : tray && tray->menu() ? tray->menu()->actions() : QList<QAction *>{}) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The window is in front of the user: shown and not minimised (a desktop without a tray
// keeps a hidden window minimised in the taskbar instead).
bool windowShown()
{
    QQuickWindow *window = AppFixture::window();
    return window && window->isVisible() && !window->windowStates().testFlag(Qt::WindowMinimized);
}

bool initialised(const AppFixture &app)
{
    return app.state().appState().isInit;
}

} // namespace

class TestStartScenarios : public QObject {
    Q_OBJECT

private slots:
    // The application ends what uses a service before the service: the dashboard's context
    // before the screen context it reads the state, the cells and the operations through.
    void teardownEndsUsersBeforeTheirServices()
    {
        AppFixture app;
        app.start();
        QTRY_VERIFY(AppFixture::window());
        QPointer<QObject> screens = ScreenContext::processInstance();
        QPointer<QObject> dashboard = DashboardContext::processInstance();
        QVERIFY(screens && dashboard);
        QStringList ended;
        QObject::connect(screens, &QObject::destroyed,
                         [&ended] { ended << QStringLiteral("screen context"); });
        QObject::connect(dashboard, &QObject::destroyed,
                         [&ended] { ended << QStringLiteral("dashboard context"); });
        app.end();
        QCOMPARE(ended, (QStringList{QStringLiteral("dashboard context"),
                                     QStringLiteral("screen context")}));
    }

    // With silent launch on, the window stays out of sight through the whole start-up (hidden,
    // or minimised where the desktop has no tray); the tray's Show entry opens it.
    void silentLaunchKeepsTheWindowHidden()
    {
        AppFixture app;
        app.writeConfig({{"appSetting", {{"silentLaunch", true}}}});
        app.startPanel();
        app.start();
        QTRY_VERIFY_WITH_TIMEOUT(initialised(app), 30000);
        QVERIFY(app.window());
        QVERIFY(!windowShown());
        QTest::qWait(500);
        QVERIFY(!windowShown());
        QVERIFY(!app.window()->icon().isNull());

        QAction *show = trayEntry(app, AppLocalizations::instance().messageForKey("show"));
        QVERIFY(show);
        show->trigger();
        QTRY_VERIFY(windowShown());
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("loginPage")), 10000);
        QVERIFY(app.clean());
    }

    // The core's initialisation fails (its geodata cannot be written): the failure is shown,
    // the application comes up and the start button takes clicks; a start tries the
    // initialisation again, and once the cause is gone it starts.
    void aFailingCoreInitialisationIsShownAndStartRetries()
    {
        AppFixture app;
        // Each geodata file the core needs points into a folder that does not exist.
        QStringList blocked;
        for (const QString &name : ClashCore::geoFileNames()) {
            const QString file = QDir(app.appHome()).filePath(name);
            QVERIFY(QFile::link(QStringLiteral("/nonexistent-tavrix-test/") + name, file));
            blocked << file;
        }
        app.startPanel();
        app.start();
        QTRY_VERIFY_WITH_TIMEOUT(initialised(app), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(app.notice().contains(QLatin1String("geodata")), 10000);

        app.logIn(QStringLiteral("demo@tavrix.local"), QStringLiteral("tavrix-demo"));
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("dashboardView")), 15000);
        const auto card = [] { return AppFixture::findVisible(QStringLiteral("startButtonCard")); };
        QTRY_VERIFY_WITH_TIMEOUT(card() && card()->isEnabled(), 15000);
        // Still failing: shown again, nothing starts. (The first notice has gone, and with it
        // the login's, which says that without a keychain the login is not kept.)
        QTRY_VERIFY_WITH_TIMEOUT(app.notice().isEmpty(), 10000);
        app.click(card());
        QTRY_VERIFY_WITH_TIMEOUT(app.notice().contains(QLatin1String("geodata")), 10000);
        QVERIFY(!app.state().isStart());

        for (const QString &file : blocked)
            QVERIFY(QFile::remove(file));
        QVERIFY(app.startService());
        QTRY_VERIFY_WITH_TIMEOUT(app.journal().acceptedSetups() > 0, 15000);
        QVERIFY(app.clean());
    }

    // A desktop whose secret service can be started but cannot ask the user anything (no
    // prompter in the session, no keyring in the home yet): the keychain installed on the
    // machine where there is one, else a service that waits on its prompt for good. The login
    // goes through, and a notice says this login will not be kept after a restart.
    void logInWhereTheKeychainCannotPrompt()
    {
        AppFixture app;
        PrivateSessionBus bus;
        const QString keyring =
            QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        bus.addService(QStringLiteral("org.freedesktop.secrets"),
                       keyring.isEmpty() ? QStringList{QCoreApplication::applicationDirPath() +
                                                           QStringLiteral("/fake_secret_service"),
                                                       QStringLiteral("--no-prompt")}
                                         : QStringList{keyring, QStringLiteral("--start"),
                                                       QStringLiteral("--foreground"),
                                                       QStringLiteral("--components=secrets")});
        if (!bus.start())
            QSKIP("dbus-daemon is not installed");
        STEP(logInAskingToBeRemembered(app));
        QTRY_COMPARE_WITH_TIMEOUT(app.notice(), AppLocalizations::instance().loginNotRemembered(),
                                  10000);
        QVERIFY(app.clean());
    }

    // The login does not wait for the keychain: with one that never answers a write, and a
    // store that does not give up on it while the test runs, the dashboard shows while the
    // token still waits for the keychain (listed in the store's record of changes the keychain
    // has not taken) and nothing was said about it.
    void logInDoesNotWaitForTheKeychain()
    {
        Timings timings = Timings::current();
        timings.keychainAnswer = std::chrono::hours(1);
        const ScopedTimings patient(timings);
        AppFixture app;
        PrivateSessionBus bus;
        bus.addService(
            QStringLiteral("org.freedesktop.secrets"),
            {QCoreApplication::applicationDirPath() + QStringLiteral("/fake_secret_service"),
             QStringLiteral("--no-prompt")});
        if (!bus.start())
            QSKIP("dbus-daemon is not installed");
        STEP(logInAskingToBeRemembered(app));
        QFile record(QDir(app.appHome()).filePath(QStringLiteral("keychain_pending.json")));
        QVERIFY(record.open(QIODevice::ReadOnly));
        QVERIFY(record.readAll().contains("ostrel_panel_token"));
        // Nothing said of the keychain (the login's import of the subscription may show).
        const auto &shown = app.state().messages()->shownMessages();
        QVERIFY(std::ranges::none_of(shown, [](const CommonMessage &m) {
            return m.text == AppLocalizations::instance().loginNotRemembered();
        }));
        QVERIFY(app.clean());
    }

    // The tray's texts follow the language chosen on the tools page, without a restart.
    void trayTextsFollowTheLanguage()
    {
        AppFixture app;
        app.writeConfig({{"appSetting", {{"locale", "en"}}}});
        app.startPanel();
        app.start();
        STEP(app.logInAsDemo());
        QTRY_VERIFY(trayTexts(app).contains(QStringLiteral("Show")));
        QVERIFY(trayTexts(app).contains(QStringLiteral("Exit")));

        app.click(QStringLiteral("rail_tools"));
        QTRY_VERIFY(app.findVisible(QStringLiteral("localeRow")));
        app.click(QStringLiteral("localeRow"));
        // The options: the system's, English, Simplified and Traditional Chinese.
        QTRY_VERIFY(app.findVisible(QStringLiteral("option2")));
        app.click(QStringLiteral("option2"));
        QTRY_COMPARE(AppLocalizations::instance().localeName(), QStringLiteral("zh_CN"));
        QTRY_VERIFY_WITH_TIMEOUT(trayTexts(app).contains(QStringLiteral("显示")), 10000);
        QVERIFY(trayTexts(app).contains(QStringLiteral("退出")));
        QVERIFY(!trayTexts(app).contains(QStringLiteral("Show")));
        QVERIFY(app.clean());
    }

    // The window carries the icon the theme settings chose once it is up.
    void windowShowsTheChosenIcon()
    {
        AppFixture app;
        app.writeConfig({{"themeProps", {{"useLightIcon", true}}}});
        app.startPanel();
        app.start();
        QTRY_VERIFY_WITH_TIMEOUT(initialised(app), 30000);
        const auto pixels = [](const QIcon &icon) {
            return icon.pixmap(QSize(256, 256)).toImage().convertToFormat(QImage::Format_ARGB32);
        };
        const QImage light = pixels(QIcon(QStringLiteral(":/assets/images/icon_light.png")));
        QVERIFY(!light.isNull());
        QCOMPARE(pixels(app.window()->icon()), light);
        QVERIFY(app.clean());
    }

    // Launch at login installs the launcher's icon; the theme page's Light Icon switch
    // changes that installed image as it changes the window's.
    void installedLauncherIconFollowsTheLightIcon()
    {
        AppFixture app;
        app.writeConfig({{"appSetting", {{"autoLaunch", true}}}});
        app.startPanel();
        app.start();
        STEP(app.logInAsDemo());
        const QDir icons(qEnvironmentVariable("XDG_DATA_HOME") +
                         QStringLiteral("/icons/hicolor/256x256/apps"));
        const auto installed = [&icons] {
            const QStringList names = icons.entryList({QStringLiteral("*.png")}, QDir::Files);
            QFile file(names.size() == 1 ? icons.filePath(names.front()) : QString());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const auto image = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray regular = image(QStringLiteral(":/assets/images/icon.png"));
        const QByteArray light = image(QStringLiteral(":/assets/images/icon_light.png"));
        QVERIFY(!light.isEmpty() && light != regular);
        QTRY_COMPARE_WITH_TIMEOUT(installed(), regular, 10000);

        app.click(QStringLiteral("rail_tools"));
        QTRY_VERIFY(app.findVisible(QStringLiteral("toolsView")));
        app.click(QStringLiteral("pageRow_ThemeView"));
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("lightIconRow")), 10000);
        app.click(QStringLiteral("lightIconRow"));
        QTRY_VERIFY_WITH_TIMEOUT(app.state().config().themeProps.useLightIcon, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(installed(), light, 5000);
        app.click(QStringLiteral("lightIconRow"));
        QTRY_COMPARE_WITH_TIMEOUT(installed(), regular, 5000);
        QVERIFY(app.clean());
    }
};

TAVRIX_SCENARIO_MAIN(TestStartScenarios)
#include "tst_start_scenarios.moc"
