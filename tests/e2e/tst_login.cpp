// The application as main() builds it, offscreen in a fresh home, against the demo panel, the
// stand-in core and the stand-in macOS tools: logging in through the login page imports the
// panel's subscription and sets the core up; a refused token returns to the login page.

#include "common/desktop/app_navigator.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_resolver.h"
#include "state/message_manager.h"
#include "support/app_fixture.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/page_table.h"
#include "widgets/style/theme.h"

#include <QtTest>

namespace {
using Json = nlohmann::ordered_json;

QQuickWindow *mainWindow()
{
    return AppFixture::window();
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
    const SetupParams params = state.lastSuccessfulSetupParams->unpack();
    for (const Json &group : params.config.value().value("proxy-groups", Json::array())) {
        if (group.value("name", "") == "节点选择")
            return true;
    }
    return false;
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

private slots:
    void loginImportsTheSubscriptionAndARefusalLogsOut()
    {
        AppFixture app;
        app.startPanel();
        app.start();
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("loginPage")), 30000);

        saveShots(app.state(), QStringLiteral("login"));

        // The register and forgot links ask for their pages by name: a page of the page table
        // opens above the login page (closed here unused); without one the request is
        // answered at once, so the link never leaves the page waiting.
        Navigator &navigator = *Navigator::instance();
        AppNavigator &requests = *app.app().navigator();
        const QList<std::pair<const char *, QString>> links{
            {"registerButton", QStringLiteral("PanelRegisterPage")},
            {"forgotButton", QStringLiteral("PanelForgotPasswordPage")}};
        for (const auto &[link, page] : links) {
            const int depth = navigator.depth();
            QSignalSpy asked(&requests, &AppNavigator::pageRequested);
            app.click(QLatin1String(link));
            QTRY_COMPARE(asked.count(), 1);
            QCOMPARE(asked.first().at(1).toString(), page);
            if (!PageTable::url(page).isEmpty()) {
                QTRY_COMPARE(navigator.depth(), depth + 1);
                QCOMPARE(navigator.top()->source(), PageTable::url(page));
                navigator.dismiss(navigator.top());
            }
            QTRY_COMPARE(requests.pendingCount(), 0);
            QCOMPARE(navigator.depth(), depth);
            QVERIFY(app.findVisible(QStringLiteral("loginPage")));
        }

        // A wrong password: the panel's own words in the error box.
        app.logIn(QStringLiteral("demo@tavrix.local"), QStringLiteral("wrong-password"));
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("errorBox")), 15000);
        QCOMPARE(app.textOf(QStringLiteral("errorText")), QStringLiteral("邮箱或密码错误"));
        QVERIFY(app.findVisible(QStringLiteral("loginPage")));

        app.fillIn(QStringLiteral("passwordField"), QStringLiteral("tavrix-demo"));
        app.key(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("homePage")), 15000);

        // The panel's subscription became the current profile and the core took it.
        GlobalState &state = app.state();
        QTRY_VERIFY_WITH_TIMEOUT(hasProfile(state, QStringLiteral("panel_subscription")), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(coreTookThePanelProfile(state), 30000);
        QCOMPARE(state.config().currentProfileId,
                 std::optional(QStringLiteral("panel_subscription")));
        QTRY_VERIFY_WITH_TIMEOUT(app.journal().acceptedSetups() > 0, 10000);
        saveShots(state, QStringLiteral("home"));

        // The plain copies the core read lived in the session's runtime folder, which goes
        // with the session, and are gone once read.
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        const QList<AppFixture::Json> reads = app.journal().of("getConfig");
        QVERIFY(!reads.isEmpty());
        for (const AppFixture::Json &read : reads)
            QVERIFY2(QString::fromStdString(read.value("data", std::string()))
                         .startsWith(runtime + QLatin1Char('/')),
                     read.dump().c_str());
        QVERIFY(QDir(runtime + QStringLiteral("/tavrix_profiles_plain"))
                    .entryList(QDir::Files | QDir::Hidden)
                    .isEmpty());

        // The panel starts over on the same address and no longer knows the token: the next
        // panel request (the tickets page loads the user) ends the session.
        app.restartPanel();
        mainWindow()->resize(1280, 800);
        QTRY_VERIFY(app.findVisible(QStringLiteral("rail_tickets")));
        app.click(QStringLiteral("rail_tickets"));
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("loginPage")), 15000);
        // After the notice that this login (without a keychain) is not kept, if that still shows.
        QTRY_COMPARE_WITH_TIMEOUT(state.messages()->currentText(),
                                  QStringLiteral("登录已过期，请重新登录"), 10000);
        QVERIFY(app.clean());
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
