#pragma once

// The whole application as main() builds it, run in the test's own process, offscreen, in a
// fresh home of its own, against the stand-in core (which keeps a journal of the actions it
// receives), the stand-in macOS tools and, when the test starts it, the demo panel; and a
// user's hands on its window: controls found by objectName, clicks, typing and keys. Any QML
// warning from the start on is collected, so a test ends with QVERIFY(app.clean()).
//
//   AppFixture app;
//   app.startPanel();
//   app.start();
//   app.logInAsDemo();
//   QVERIFY(app.startService());
//
// The application's paths, asset configuration and singletons belong to the process: one
// fixture per process. Include this header once, in the file with main() (it imports the
// application's QML modules); scenario_main.h runs each test function in a process of its own.

#include "app/application.h"
#include "app/root_screens.h"
#include "common/async/detached_task.h"
#include "common/base/app_path.h"
#include "common/config/app_config.h"
#include "common/desktop/app_navigator.h"
#include "controller/app_controller.h"
#include "l10n/app_localizations.h"
#include "ostrel_panel/panel_test_support.h"
#include "pages/app_qml_modules.h"
#include "state/state.h"
#include "support/app_run.h"
#include "support/core_journal.h"
#include "support/item_tree.h"
#include "support/screen_harness.h"
#include "widgets/navigation/app_navigator_foreign.h"
#include "widgets/style/theme.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>

class AppFixture {
public:
    using Json = nlohmann::ordered_json;

    AppFixture()
    {
        QVERIFY(m_home.isValid());
        s_current = this;
        m_previousHandler = qInstallMessageHandler(&AppFixture::onMessage);
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // Nothing of the machine's own is touched: no session bus but one the test starts (so
        // no keychain: secrets stay in memory for the run), no autostart entry or settings
        // outside the home.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        const QString runtimeDir = m_home.filePath(QStringLiteral("run"));
        QDir().mkpath(runtimeDir);
        QFile::setPermissions(runtimeDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtimeDir.toLocal8Bit());
        qputenv("HOME", m_home.path().toLocal8Bit());
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const QString dir = m_home.filePath(QString::fromLatin1(name).toLower());
            QDir().mkpath(dir);
            qputenv(name, dir.toLocal8Bit());
        }
        // Every core this run starts writes its actions here.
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
        // A mixed port of the run's own, so that runs side by side do not meet on one.
        writeConfig(Json::object());
    }

    ~AppFixture()
    {
        m_app.reset();
        m_panel.reset();
        qInstallMessageHandler(m_previousHandler);
        s_current = nullptr;
    }

    AppFixture(const AppFixture &) = delete;
    AppFixture &operator=(const AppFixture &) = delete;

    // -- Before start() ---------------------------------------------------------------------

    // The application's home (AppPath's support directory).
    QString appHome() const { return AppPath::instance().homeDirPath(); }

    // Stores the configuration a previous run left: `values` over a free mixed port.
    void writeConfig(const Json &values)
    {
        m_config.merge_patch(values);
        QFile file(AppPath::instance().sharedPreferencesPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(Json{{"config", m_config.dump()}}.dump()));
    }
    int mixedPort() const { return m_config["patchClashConfig"]["mixed-port"].get<int>(); }

    // Starts the demo panel on a free port (or the one in `arguments`) and points the
    // application at it.
    DemoPanelProcess &startPanel(const QStringList &arguments = {})
    {
        m_panel.reset();
        m_panel = std::make_unique<DemoPanelProcess>(arguments);
        [&] { QVERIFY(m_panel->isRunning()); }();
        std::optional<AppConfig> config = AppConfig::instance();
        config->apiBaseUrls = {m_panel->baseUrl()};
        AppConfig::setInstance(config);
        return *m_panel;
    }

    // Starts the demo panel over again on the same address: it no longer knows any token.
    DemoPanelProcess &restartPanel(const QStringList &arguments = {})
    {
        const QString port = m_panel->baseUrl().section(QLatin1Char(':'), -1);
        m_panel.reset();
        m_panel = std::make_unique<DemoPanelProcess>(QStringList{QStringLiteral("--port"), port} +
                                                     arguments);
        [&] { QVERIFY(m_panel->isRunning()); }();
        return *m_panel;
    }

    DemoPanelProcess *panel() const { return m_panel.get(); }

    // Builds the application as main() does and starts it.
    void start()
    {
        m_app = std::make_unique<Application>();
        AppNavigatorForeign::setInstance(m_app->navigator());
        RootScreens::install(*m_app);
        QVERIFY(m_app->acquireInstanceLock());
        m_app->start();
    }

    // Ends the application as main() does once its event loop has returned.
    void end() { m_app.reset(); }

    // -- The running application -------------------------------------------------------------

    Application &app() const { return *m_app; }
    GlobalState &state() const { return *m_app->globalState(); }
    AppController &controller() const { return *m_app->controller(); }

    CoreJournal journal() const { return CoreJournal(journalPath()); }
    QString journalPath() const { return m_home.filePath(QStringLiteral("journal.jsonl")); }

    // The state the stand-in macOS tools keep in the home.
    Json standins() const
    {
        QFile file(QDir(appHome()).filePath(QStringLiteral("macos_standins.json")));
        if (!file.open(QIODevice::ReadOnly))
            return Json::object();
        const Json state = Json::parse(file.readAll().toStdString(), nullptr, false);
        return state.is_discarded() ? Json::object() : state;
    }

    // The web proxy of every network service of the stand-in tools, as "host:port", or ""
    // where it is off.
    QStringList systemProxies() const
    {
        QStringList out;
        for (const Json &service : standins().value("services", Json::array())) {
            const Json &proxy = service.value("webProxy", Json::object());
            out << (proxy.value("enabled", false)
                        ? QStringLiteral("%1:%2")
                              .arg(QString::fromStdString(proxy.value("server", "")))
                              .arg(proxy.value("port", 0))
                        : QString());
        }
        return out;
    }
    bool systemProxyIs(const QString &hostPort) const
    {
        const QStringList proxies = systemProxies();
        return !proxies.isEmpty() &&
               std::ranges::all_of(proxies, [&](const QString &p) { return p == hostPort; });
    }

    // -- The user's hands --------------------------------------------------------------------

    // The application's window (the one showing the login gate).
    static QQuickWindow *window()
    {
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            auto *quick = qobject_cast<QQuickWindow *>(window);
            if (quick && ScreenHarness::findIn(quick->contentItem(), QStringLiteral("gateContent")))
                return quick;
        }
        return nullptr;
    }

    static QQuickItem *find(const QString &name)
    {
        QQuickWindow *shown = window();
        return shown ? ScreenHarness::findIn(shown->contentItem(), name) : nullptr;
    }
    static QQuickItem *findVisible(const QString &name)
    {
        QQuickWindow *shown = window();
        return shown ? ScreenHarness::findIn(shown->contentItem(), name, true) : nullptr;
    }
    // The first visible item named `name` inside the visible item named `within`.
    static QQuickItem *findVisible(const QString &within, const QString &name)
    {
        QQuickItem *outer = findVisible(within);
        return outer ? ScreenHarness::findIn(outer, name, true) : nullptr;
    }
    // The first visible item named `name` inside the visible item named `within` whose
    // `property` reads `value` (the one of several alike items that shows a given text).
    static QQuickItem *findVisibleWith(const QString &within, const QString &name,
                                       const char *property, const QVariant &value)
    {
        return firstWith(findVisible(within), name, property, value);
    }
    // The nearest item around `item` named `name`.
    static QQuickItem *enclosing(QQuickItem *item, const QString &name)
    {
        for (QQuickItem *outer = item ? item->parentItem() : nullptr; outer;
             outer = outer->parentItem()) {
            if (outer->objectName() == name)
                return outer;
        }
        return nullptr;
    }
    static QString textOf(const QString &name)
    {
        QQuickItem *item = findVisible(name);
        return item ? item->property("text").toString() : QString();
    }
    // The `property` of every visible item named `name` inside the visible item `within`, in
    // the order of the item tree.
    static QStringList textsIn(const QString &within, const QString &name,
                               const char *property = "text")
    {
        QStringList out;
        collect(findVisible(within), name, property, out);
        return out;
    }

    // The transient notice at the top of the window while one shows, else "".
    static QString notice()
    {
        QQuickWindow *shown = window();
        QObject *bar = shown ? shown->findChild<QObject *>(QStringLiteral("notice")) : nullptr;
        return bar && bar->property("opened").toBool() ? bar->property("message").toString()
                                                       : QString();
    }

    // Asks for a page by name, as the navigation does.
    void openPage(const QString &page) const { startDetached(m_app->navigator()->openPage(page)); }
    // Asks for a message dialog, as code below the interface does.
    void showMessage(const QString &message) const
    {
        startDetached(m_app->navigator()->showMessage(message));
    }

    // Clicks the centre of `item` once it has come to rest inside the window (pages and
    // dialogs slide in).
    static void click(QQuickItem *item)
    {
        QVERIFY(item);
        const auto rect = [item] { return item->mapRectToScene(item->boundingRect()); };
        // As a user waits for a notice that covers what they want to press to go (without a
        // keychain, every login shows one).
        const auto underNotice = [item](const QPointF &point) {
            QQuickItem *card = findVisible(QStringLiteral("noticeCard"));
            return card && !card->isAncestorOf(item) &&
                   card->mapRectToScene(card->boundingRect()).contains(point);
        };
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         const QRectF before = rect();
                         QTest::qWait(20);
                         const QRectF after = rect();
                         return before == after &&
                                QRectF(QPointF(), window()->size()).contains(after.center()) &&
                                !underNotice(after.center());
                     },
                     10000),
                 qPrintable(item->objectName()));
        QTest::mouseClick(window(), Qt::LeftButton, {}, rect().center().toPoint());
    }
    static void click(const QString &name)
    {
        QQuickItem *item = findVisible(name);
        QVERIFY2(item, qPrintable(name));
        click(item);
    }

    // Types into the focused item of the window, a key press a character.
    static void type(const QString &text)
    {
        for (const QChar c : text) {
            const ushort code = c.toUpper().unicode();
            QTest::sendKeyEvent(QTest::Click, window(),
                                code < 0x7f ? Qt::Key(code) : Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        }
    }
    static void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window(), key, modifiers);
    }

    // Empties the text input inside the field named `field` (or the field itself) and types
    // `text` into it, as a user does: select all, delete, type.
    static void fillIn(const QString &field, const QString &text)
    {
        QQuickItem *item = findVisible(field);
        QVERIFY2(item, qPrintable(field));
        QQuickItem *input = ScreenHarness::findIn(item, QStringLiteral("input"));
        if (!input)
            input = textInputIn(item);
        QVERIFY2(input, qPrintable(field));
        input->forceActiveFocus();
        QTRY_VERIFY(input->hasActiveFocus());
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_Backspace);
        QCOMPARE(input->property("text").toString(), QString());
        type(text);
    }

    // Whether the route that shows the visible item `name` has finished coming in (true for an
    // item outside any route): a page asked for by name is made in the background and takes the
    // focus once it is made, so a test types into it only after that.
    static bool routeShown(const QString &name)
    {
        for (QQuickItem *at = findVisible(name); at; at = at->parentItem()) {
            if (at->property("route").isValid() && at->property("progress").isValid())
                return at->property("progress").toReal() >= 1;
        }
        return findVisible(name) != nullptr;
    }

    // Waits for the login page and logs in through it with Return; waits for the page to go.
    void logIn(const QString &email, const QString &password) const
    {
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(QStringLiteral("loginPage")), 30000);
        window()->resize(1280, 800);
        fillIn(QStringLiteral("emailField"), email);
        fillIn(QStringLiteral("passwordField"), password);
        key(Qt::Key_Return);
    }

    // Logs in with the demo panel's account and waits for the dashboard and for the core to
    // have taken the panel's subscription.
    void logInAsDemo() const
    {
        logIn(QStringLiteral("demo@tavrix.local"), QStringLiteral("tavrix-demo"));
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(QStringLiteral("dashboardView")), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(state().lastSuccessfulSetupParams.has_value(), 30000);
    }

    // Starts the service from the dashboard's start card once the card takes clicks, and waits
    // until it runs: the state says so and the card shows the run time. False (with the step
    // that did not happen printed) when it did not run in time: QVERIFY(app.startService()).
    bool startService() const { return pressStartCard(true); }
    // The same for stopping it: the card reads ready again.
    bool stopService() const { return pressStartCard(false); }

    // -- QML warnings -------------------------------------------------------------------------

    const QStringList &warnings() const { return m_warnings; }
    // No QML warning so far; prints them when there were.
    bool clean() const
    {
        if (!m_warnings.isEmpty())
            qWarning().noquote() << "QML warnings:\n" + m_warnings.join(QLatin1Char('\n'));
        return m_warnings.isEmpty();
    }

private:
    bool pressStartCard(bool run) const
    {
        // Generous: a start after a killed core waits for the dead core's requests to end.
        constexpr int kLimitMs = 20000;
        const auto fail = [](const char *step) {
            qWarning("Start card: %s", step);
            return false;
        };
        const auto card = [] { return findVisible(QStringLiteral("startButtonCard")); };
        if (!QTest::qWaitFor([&] { return card() && card()->isEnabled(); }, kLimitMs))
            return fail("no start card taking clicks");
        click(card());
        if (QTest::currentTestFailed())
            return fail("the click did not reach the card");
        const QString ready =
            AppLocalizations::instance().messageForKey(QStringLiteral("serviceReady"));
        if (!QTest::qWaitFor([&] { return state().isStart() == run; }, kLimitMs))
            return fail(run ? "the service did not start" : "the service did not stop");
        if (!QTest::qWaitFor([&] { return (textOf(QStringLiteral("startText")) != ready) == run; },
                             kLimitMs))
            return fail(run ? "the card shows no run time" : "the card does not read ready");
        return true;
    }

    static QQuickItem *firstWith(QQuickItem *item, const QString &name, const char *property,
                                 const QVariant &value)
    {
        if (!item || !item->isVisible())
            return nullptr;
        if (item->objectName() == name && item->property(property) == value)
            return item;
        const auto children = item->childItems();
        for (QQuickItem *child : children) {
            if (QQuickItem *found = firstWith(child, name, property, value))
                return found;
        }
        return nullptr;
    }

    static void collect(QQuickItem *item, const QString &name, const char *property,
                        QStringList &out)
    {
        if (!item || !item->isVisible())
            return;
        if (item->objectName() == name)
            out << item->property(property).toString();
        const auto children = item->childItems();
        for (QQuickItem *child : children)
            collect(child, name, property, out);
    }

    // The engine reports its warnings (and console.warn/error) with the document's URL as the
    // file of the message.
    static void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        const QLatin1String file(context.file ? context.file : "");
        const bool fromQml = file.startsWith(QLatin1String("qrc:")) ||
                             file.startsWith(QLatin1String("file:")) ||
                             file.endsWith(QLatin1String(".qml"));
        if (s_current && fromQml && type != QtDebugMsg && type != QtInfoMsg)
            s_current->m_warnings << text;
        if (s_current && s_current->m_previousHandler)
            s_current->m_previousHandler(type, context, text);
    }

    static inline AppFixture *s_current = nullptr;
    QtMessageHandler m_previousHandler = nullptr;
    QStringList m_warnings;
    QTemporaryDir m_home;
    Json m_config = Json::object({{"patchClashConfig", {{"mixed-port", apprun::freePort()}}}});
    std::unique_ptr<DemoPanelProcess> m_panel;
    std::unique_ptr<Application> m_app;
};
