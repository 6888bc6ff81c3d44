// The application as main() builds it, offscreen in a fresh home, against the demo panel, the
// stand-in core and the stand-in macOS tools: logging in through the login page imports the
// panel's subscription and sets the core up; a refused token returns to the login page.

#include "application.h"
#include "common/base/app_path.h"
#include "common/config/app_config.h"
#include "common/desktop/app_navigator.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_resolver.h"
#include "message_manager.h"
#include "ostrel_panel/panel_test_support.h"
#include "pages/page_requests.h"
#include "pages/root_screens.h"
#include "state.h"
#include "support/app_qml_modules.h"
#include "support/qml_warning_guard.h"
#include "support/screen_harness.h"
#include "widgets/app_navigator_foreign.h"
#include "widgets/navigator.h"
#include "widgets/theme.h"

#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace {
using Json = nlohmann::ordered_json;

QQuickWindow *mainWindow()
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (auto *quick = qobject_cast<QQuickWindow *>(window))
            return quick;
    }
    return nullptr;
}

QQuickItem *findVisible(const char *name)
{
    QQuickWindow *window = mainWindow();
    return window ? ScreenHarness::findIn(window->contentItem(), QLatin1String(name), true)
                  : nullptr;
}

// Types into the focused item of the window, key by key.
void type(const QString &text)
{
    for (const QChar c : text) {
        const ushort code = c.toUpper().unicode();
        QTest::sendKeyEvent(QTest::Click, mainWindow(),
                            code < 0x7f ? Qt::Key(code) : Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    }
}

void fillIn(const char *field, const QString &text)
{
    QQuickItem *item = findVisible(field);
    QVERIFY(item);
    QQuickItem *input = ScreenHarness::findIn(item, QStringLiteral("input"));
    QVERIFY(input);
    input->setProperty("text", QString());
    input->forceActiveFocus();
    type(text);
}

void click(QQuickItem *item)
{
    QTest::mouseClick(mainWindow(), Qt::LeftButton, {},
                      item->mapToScene({item->width() / 2, item->height() / 2}).toPoint());
}

bool hasProfile(const GlobalState &state, const QString &id)
{
    for (const Profile &profile : state.config().profiles) {
        if (profile.id == id)
            return true;
    }
    return false;
}

// The core was last set up (and accepted it) with the panel's subscription: its group is in.
bool coreTookThePanelProfile(const GlobalState &state)
{
    if (!state.lastSuccessfulSetupParams)
        return false;
    const Json &config = state.lastSuccessfulSetupParams->config.value();
    for (const Json &group : config.value("proxy-groups", Json::array())) {
        if (group.value("name", "") == "节点选择")
            return true;
    }
    return false;
}

// The setups the stand-in core accepted, from its journal.
int acceptedSetups(const QString &journalPath)
{
    QFile file(journalPath);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    int accepted = 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const Json entry = Json::parse(line.toStdString(), nullptr, false);
        if (entry.value("method", "") == "setupConfig" && entry.value("reply", "-") == "")
            ++accepted;
    }
    return accepted;
}
// With TAVRIX_SHOTS_DIR set, saves the window there as it is now at two widths, light and
// dark, in English and Chinese (run under xvfb-run with QT_QPA_PLATFORM=xcb for the real
// window system). The configuration and texts are put back after.
void saveShots(GlobalState &state, const QString &stage)
{
    const QString folder = qEnvironmentVariable("TAVRIX_SHOTS_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    const Config original = state.config();
    const QSize size = mainWindow()->size();
    for (const int width : {1280, 480}) {
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            for (const QString &locale : {QStringLiteral("en"), QStringLiteral("zh_CN")}) {
                Config config = original;
                config.themeProps.themeMode = mode;
                config.appSetting.locale = locale;
                state.setConfig(config);
                // Until a theme manager follows the settings, the theme is set as it would.
                Theme::instance()->setThemeMode(mode == ThemeMode::dark ? Theme::Mode::Dark
                                                                        : Theme::Mode::Light);
                AppLocalizations::load(LocaleResolver::localeForSetting(locale));
                mainWindow()->resize(width, 800);
                QTest::qWait(500);
                const QString name = QStringLiteral("%1-%2-%3-%4.png")
                                         .arg(stage)
                                         .arg(width)
                                         .arg(mode == ThemeMode::dark ? QStringLiteral("dark")
                                                                      : QStringLiteral("light"),
                                              locale);
                QVERIFY(mainWindow()->grabWindow().save(QDir(folder).filePath(name)));
            }
        }
    }
    state.setConfig(original);
    Theme::instance()->setThemeMode(Theme::Mode::Light);
    AppLocalizations::load(LocaleResolver::localeForSetting(original.appSetting.locale));
    mainWindow()->resize(size);
    QTest::qWait(500);
}

} // namespace

class TestLogin : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

    QString journalPath() const { return m_home.filePath(QStringLiteral("journal.jsonl")); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // No keychain of the machine is touched: secrets stay in memory for the run.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("PELMO_JOURNAL", journalPath().toLocal8Bit());
        QVERIFY(Application::loadAppConfig());
        AppPath::Roots roots;
        roots.supportDirectory = m_home.filePath(QStringLiteral("support"));
        roots.downloadsDirectory = m_home.filePath(QStringLiteral("downloads"));
        roots.temporaryDirectory = m_home.filePath(QStringLiteral("tmp"));
        roots.executableDirectory = qEnvironmentVariable("TAVRIX_BIN_DIR");
        for (const QString &dir :
             {roots.supportDirectory, roots.downloadsDirectory, roots.temporaryDirectory})
            QVERIFY(QDir().mkpath(dir));
        AppPath::setInstanceRoots(roots);
    }

    void loginImportsTheSubscriptionAndARefusalLogsOut()
    {
        auto panel = std::make_unique<DemoPanelProcess>();
        QVERIFY(panel->isRunning());
        const QString address = panel->baseUrl();
        std::optional<AppConfig> config = AppConfig::instance();
        config->apiBaseUrls = {address};
        AppConfig::setInstance(config);

        Application app;
        AppNavigatorForeign::setInstance(app.navigator());
        RootScreens::install(app);
        QVERIFY(app.acquireInstanceLock());
        app.start();
        QTRY_VERIFY_WITH_TIMEOUT(findVisible("loginPage"), 30000);
        auto *engine = qmlEngine(findVisible("loginPage"));
        QVERIFY(engine);
        QmlWarningGuard guard(*engine);

        saveShots(*app.globalState(), QStringLiteral("login"));

        // The register and forgot links ask for their pages by name: a page of the page table
        // opens above the login page (closed here unused); without one the request is
        // answered at once, so the link never leaves the page waiting.
        Navigator &navigator = *Navigator::instance();
        const QList<std::pair<const char *, QString>> links{
            {"registerButton", QStringLiteral("PanelRegisterPage")},
            {"forgotButton", QStringLiteral("PanelForgotPasswordPage")}};
        for (const auto &[link, page] : links) {
            const int depth = navigator.depth();
            QSignalSpy asked(app.navigator(), &AppNavigator::pageRequested);
            QVERIFY(findVisible(link));
            click(findVisible(link));
            QTRY_COMPARE(asked.count(), 1);
            QCOMPARE(asked.first().at(1).toString(), page);
            if (!PageRequests::pageUrl(page).isEmpty()) {
                QTRY_COMPARE(navigator.depth(), depth + 1);
                QCOMPARE(navigator.top()->source(), PageRequests::pageUrl(page));
                navigator.dismiss(navigator.top());
            }
            QTRY_COMPARE(app.navigator()->pendingCount(), 0);
            QCOMPARE(navigator.depth(), depth);
            QVERIFY(findVisible("loginPage"));
        }

        // A wrong password: the panel's own words in the error box.
        fillIn("emailField", QStringLiteral("demo@tavrix.local"));
        fillIn("passwordField", QStringLiteral("wrong-password"));
        QTest::keyClick(mainWindow(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(findVisible("errorBox"), 15000);
        QCOMPARE(findVisible("errorText")->property("text").toString(),
                 QStringLiteral("邮箱或密码错误"));
        QVERIFY(findVisible("loginPage"));

        fillIn("passwordField", QStringLiteral("tavrix-demo"));
        QTest::keyClick(mainWindow(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(findVisible("homePage"), 15000);

        // The panel's subscription became the current profile and the core took it.
        GlobalState &state = *app.globalState();
        QTRY_VERIFY_WITH_TIMEOUT(hasProfile(state, QStringLiteral("panel_subscription")), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(coreTookThePanelProfile(state), 30000);
        QCOMPARE(state.config().currentProfileId,
                 std::optional(QStringLiteral("panel_subscription")));
        QTRY_VERIFY_WITH_TIMEOUT(acceptedSetups(journalPath()) > 0, 10000);
        saveShots(state, QStringLiteral("home"));

        // The panel starts over on the same address and no longer knows the token: the next
        // panel request (the tickets page loads the user) ends the session.
        const QString port = address.section(QLatin1Char(':'), -1);
        panel.reset();
        panel = std::make_unique<DemoPanelProcess>(QStringList{QStringLiteral("--port"), port});
        QVERIFY(panel->isRunning());
        mainWindow()->resize(1280, 800);
        QTRY_VERIFY(findVisible("rail_tickets"));
        click(findVisible("rail_tickets"));
        QTRY_VERIFY_WITH_TIMEOUT(findVisible("loginPage"), 15000);
        QCOMPARE(state.messages()->currentText(), QStringLiteral("登录已过期，请重新登录"));
        QVERIFY2(guard.messages().isEmpty(), qPrintable(guard.messages().join('\n')));
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
