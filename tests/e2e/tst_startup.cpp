// The real application, started offscreen in a fresh home against the stand-in core and the
// stand-in macOS tools: start-up order, the single instance, what a start that cannot go on
// says, a launch while the previous instance quits, and a clean end on SIGTERM.

#include "common/platform/instance_activation.h"
#include "common/platform/single_instance_lock.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_resolver.h"
#include "macos_standins/standin_state.h"
#include "support/app_run.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <csignal>
#include <memory>
#include <optional>

namespace {
using apprun::AppRun;
using apprun::CoreChild;
using apprun::coreChildOf;
using apprun::processGone;
using Json = nlohmann::ordered_json;

Json proxyOn()
{
    return {{"enabled", true}, {"server", "127.0.0.1"}, {"port", 7888}};
}

// What a run that was proxying leaves on the system: the system proxy set on Wi-Fi and the
// fixed resolver added to its DNS list, with the record of the list before. The run to come
// starts proxying by itself.
void leaveTheSystemTouched(AppRun &app)
{
    Json touched = standin::defaultState();
    for (auto &service : touched["services"]) {
        if (service["name"] != "Wi-Fi")
            continue;
        service["webProxy"] = proxyOn();
        service["secureWebProxy"] = proxyOn();
        service["socksProxy"] = proxyOn();
        service["dnsServers"] = Json::array({"8.8.8.8", "223.5.5.5"});
    }
    app.writeStandins(touched);
    QFile record(app.appHome() + QStringLiteral("/dns.json"));
    QVERIFY(record.open(QIODevice::WriteOnly));
    record.write(R"({"services": {"Wi-Fi": ["8.8.8.8"]}})");
    const Json config = {{"appSetting", {{"autoRun", true}}},
                         {"patchClashConfig", {{"mixed-port", apprun::freePort()}}}};
    app.writePreferences({{"config", config.dump()}});
}

// The proxy and DNS state is back to what it was before the application touched it.
void verifySystemRestored(AppRun &app)
{
    const Json after = app.standins();
    for (const auto &service : after["services"]) {
        QVERIFY(!service["webProxy"]["enabled"].get<bool>());
        QVERIFY(!service["secureWebProxy"]["enabled"].get<bool>());
        QVERIFY(!service["socksProxy"]["enabled"].get<bool>());
        if (service["name"] == "Wi-Fi")
            QCOMPARE(service["dnsServers"], Json::array({"8.8.8.8"}));
    }
}

// Nothing of the run is left: the core is gone, the socket and its folder too, and the
// stored state asks for no recovery at the next start.
void verifyNothingLeft(AppRun &app, const CoreChild &core)
{
    QTRY_VERIFY_WITH_TIMEOUT(processGone(core.pid), 5000);
    QVERIFY(!QFileInfo::exists(core.socketPath));
    QVERIFY(!QFileInfo::exists(QFileInfo(core.socketPath).absolutePath()));
    QFile preferences(app.appHome() + QStringLiteral("/shared_preferences.json"));
    QVERIFY(preferences.open(QIODevice::ReadOnly));
    const Json stored = Json::parse(preferences.readAll().toStdString());
    QCOMPARE(stored.value("is_tun_running", true), false);
}
} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void startsInOrderAndEndsCleanlyOnSigterm()
    {
        QTemporaryDir home;
        AppRun app(home);
        app.start();
        QVERIFY2(app.waitForLine(QStringLiteral("[Init] the controller is initialised")),
                 qPrintable(app.output()));
        const std::optional<CoreChild> core = coreChildOf(app.process().processId());
        QVERIFY(core);

        const QStringList steps{
            QStringLiteral("asset configuration loaded"),
            QStringLiteral("single-instance lock taken"),
            QStringLiteral("remote configuration loaded"),
            QStringLiteral("panel address hook installed"),
            QStringLiteral("system version"),
            QStringLiteral("core link ready"),
            QStringLiteral("stored configuration loaded"),
            QStringLiteral("plain profile copies cleaned up"),
            QStringLiteral("web dashboard unpacking started"),
            QStringLiteral("crash reporting is disabled"),
            QStringLiteral("profile operations and panel subscription import ready"),
            QStringLiteral("panel address chosen"),
            QStringLiteral("process HTTP policy installed"),
            QStringLiteral("the main window is up"),
            QStringLiteral("first frame drawn"),
            QStringLiteral("the controller is initialised"),
        };
        // The unpacking ends on its own time, after it started.
        QVERIFY(app.waitForLine(QStringLiteral("[Init] web dashboard ready")));
        const QString log = app.output();
        QVERIFY(log.indexOf(QStringLiteral("[Init] web dashboard ready")) >
                log.indexOf(QStringLiteral("[Init] web dashboard unpacking started")));
        qsizetype previous = -1;
        for (const QString &step : steps) {
            const qsizetype at = log.indexOf(QStringLiteral("[APP] [Init] ") + step);
            QVERIFY2(at > previous, qPrintable(step));
            previous = at;
        }

        ::kill(static_cast<pid_t>(app.process().processId()), SIGTERM);
        QVERIFY(app.process().waitForFinished(15000));
        QCOMPARE(app.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.process().exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(processGone(core->pid), 5000);
        QVERIFY(!QFileInfo::exists(core->socketPath));
        QVERIFY(!QFileInfo::exists(QFileInfo(core->socketPath).absolutePath()));
        // Nothing of Qt's disk cache of compiled QML is written: a cache file cut short on a
        // full disk cannot end a later start.
        QDirIterator cache(home.path(), {QStringLiteral("*.qmlc")}, QDir::Files,
                           QDirIterator::Subdirectories);
        QVERIFY2(!cache.hasNext(), qPrintable(cache.hasNext() ? cache.next() : QString()));
    }

    // A second launch starts nothing and ends with code 0, but first asks the running
    // instance to show its window: here the first started silently on a desktop without a
    // tray (offscreen), so its window waits minimised and only a launch brings it up.
    void secondInstanceShowsTheFirstAndEnds()
    {
        QTemporaryDir home;
        AppRun first(home);
        const Json config = {{"appSetting", {{"silentLaunch", true}}}};
        first.writePreferences({{"config", config.dump()}});
        first.start();
        QVERIFY2(first.waitForLine(QStringLiteral("[Init] the controller is initialised")),
                 qPrintable(first.output()));

        AppRun second(home);
        second.start();
        QVERIFY(second.process().waitForFinished(15000));
        QCOMPARE(second.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.process().exitCode(), 0);
        const QString log = second.output();
        QVERIFY2(log.contains(QStringLiteral("another instance is running: it shows its window")),
                 qPrintable(log));
        QVERIFY(!log.contains(QStringLiteral("core link ready")));
        QVERIFY(!log.contains(QStringLiteral("plain profile copies cleaned up")));
        QVERIFY2(first.waitForLine(QStringLiteral("[Window] another launch asked for the window")),
                 qPrintable(first.output()));

        ::kill(static_cast<pid_t>(first.process().processId()), SIGTERM);
        QVERIFY(first.process().waitForFinished(15000));
        QCOMPARE(first.process().exitCode(), 0);
    }

    // A start that cannot go on says why in the user's language (what cannot be written, and
    // where) and ends with a code that is not 0, once the message is closed (here the system
    // ends it: the test cannot press its button). A home that cannot be written is played by a
    // home under a file, a lock file of another user by a folder at its name: neither can be
    // written through, as root either.
    void aStartThatCannotGoOnSaysWhy_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("language");
        QTest::newRow("home cannot be written") << "home under a file"
                                                << "en";
        QTest::newRow("home cannot be written, in Chinese") << "home under a file"
                                                            << "zh_CN";
        QTest::newRow("lock file cannot be opened") << "lock file unopenable"
                                                    << "en";
    }

    void aStartThatCannotGoOnSaysWhy()
    {
        QFETCH(QString, condition);
        QFETCH(QString, language);
        QTemporaryDir home;
        AppRun app(home);
        app.setEnvironment(QStringLiteral("LANGUAGE"), language);
        app.setEnvironment(QStringLiteral("LC_ALL"), language + QStringLiteral(".UTF-8"));
        AppLocalizations::load(LocaleResolver::localeForSetting(language));
        const AppLocalizations &texts = AppLocalizations::instance();
        QString expected;
        if (condition == QLatin1String("home under a file")) {
            QFile blocker(home.filePath(QStringLiteral("blocker")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            app.setEnvironment(QStringLiteral("XDG_DATA_HOME"),
                               home.filePath(QStringLiteral("blocker/data")));
            expected = texts.startFolderNotWritable(
                home.filePath(QStringLiteral("blocker/data/Tavrix/Tavrix")));
        } else {
            const QString lock = app.appHome() + QStringLiteral("/Tavrix.lock");
            QVERIFY(QDir().mkpath(lock));
            expected = texts.startLockNotWritable(lock);
        }
        AppLocalizations::load(LocaleResolver::localeForSetting(QStringLiteral("en")));

        app.start();
        QVERIFY2(app.waitForLine(QStringLiteral("[Init] cannot start: ")),
                 qPrintable(app.output()));
        QVERIFY2(app.output().contains(expected), qPrintable(app.output()));
        // The message waits for the user; nothing else started.
        QVERIFY(!app.output().contains(QStringLiteral("core link ready")));
        QCOMPARE(app.process().state(), QProcess::Running);
        ::kill(static_cast<pid_t>(app.process().processId()), SIGTERM);
        QVERIFY(app.process().waitForFinished(15000));
        QCOMPARE(app.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.process().exitCode(), 1);
    }

    // A launch while the instance holding the lock quits (it answers so, or its socket is
    // already gone) waits for it to end and then starts: the window comes up. The quitting
    // instance is played by the test, which lets go of the lock once the launch said it waits.
    void aLaunchWhileTheLastInstanceQuitsStarts_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::newRow("it says it is quitting") << true;
        QTest::newRow("its socket is gone") << false;
    }

    void aLaunchWhileTheLastInstanceQuitsStarts()
    {
        QFETCH(bool, answers);
        QTemporaryDir home;
        AppRun app(home);
        const QString lockFile = app.appHome() + QStringLiteral("/Tavrix.lock");
        auto quitting = std::make_unique<SingleInstanceLock>();
        QVERIFY(quitting->acquire(lockFile));
        InstanceActivation activation;
        if (answers) {
            QVERIFY(activation.listen(InstanceActivation::socketPathFor(lockFile)));
            activation.setQuitting([] { return true; });
        }
        app.start();
        // The test's own event loop answers the launch meanwhile.
        QTRY_VERIFY_WITH_TIMEOUT(app.output().contains(answers
                                                           ? QStringLiteral("is quitting: waiting")
                                                           : QStringLiteral("does not answer")),
                                 30000);
        QVERIFY(!app.output().contains(QStringLiteral("single-instance lock taken")));
        quitting.reset();
        QVERIFY2(app.waitForLine(QStringLiteral("[Init] the main window is up")),
                 qPrintable(app.output()));
        ::kill(static_cast<pid_t>(app.process().processId()), SIGTERM);
        QVERIFY(app.process().waitForFinished(15000));
        QCOMPARE(app.process().exitCode(), 0);
    }

    // A launch while the running instance is busy for a moment (its interface thread held
    // up): the launch keeps its request open while it waits, and once the instance goes on
    // and answers, its window shows and the launch ends with code 0, saying nothing of ending
    // it. Only an instance that never answers is said not to, in a message that waits for
    // the user (here the system ends it). The instance is played by the test, whose event
    // loop stands still (the instance is busy) until the launch says it is still asking.
    void aLaunchWhileTheInstanceIsBusyShowsItsWindowOnceItAnswers_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::newRow("it answers once it goes on") << true;
        QTest::newRow("it never answers") << false;
    }

    void aLaunchWhileTheInstanceIsBusyShowsItsWindowOnceItAnswers()
    {
        QFETCH(bool, answers);
        QTemporaryDir home;
        AppRun app(home);
        app.setEnvironment(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
        app.setEnvironment(QStringLiteral("LC_ALL"), QStringLiteral("en.UTF-8"));
        const QString lockFile = app.appHome() + QStringLiteral("/Tavrix.lock");
        SingleInstanceLock running;
        QVERIFY(running.acquire(lockFile));
        InstanceActivation activation;
        QVERIFY(activation.listen(InstanceActivation::socketPathFor(lockFile)));
        QSignalSpy shown(&activation, &InstanceActivation::showRequested);
        app.start();
        // Read without running the test's event loop: the instance does not answer meanwhile.
        QVERIFY2(app.waitForLine(QStringLiteral("does not answer yet: still asking")),
                 qPrintable(app.output()));
        QCOMPARE(shown.count(), 0);
        if (answers) {
            QTRY_COMPARE(shown.count(), 1);
            // The answer leaves the test's socket on its event loop: keep that loop running
            // until the launch has read it and ended.
            QTRY_COMPARE_WITH_TIMEOUT(app.process().state(), QProcess::NotRunning, 30000);
            QCOMPARE(app.process().exitStatus(), QProcess::NormalExit);
            QCOMPARE(app.process().exitCode(), 0);
            const QString log = app.output();
            QVERIFY2(
                log.contains(QStringLiteral("another instance is running: it shows its window")),
                qPrintable(log));
            QVERIFY(!log.contains(QStringLiteral("cannot start")));
            QVERIFY(!log.contains(QStringLiteral("single-instance lock taken")));
            return;
        }
        AppLocalizations::load(LocaleResolver::localeForSetting(QStringLiteral("en")));
        QVERIFY2(app.waitForLine(QStringLiteral("[Init] cannot start: ") +
                                 AppLocalizations::instance().startOtherInstanceSilent()),
                 qPrintable(app.output()));
        QCOMPARE(app.process().state(), QProcess::Running);
        ::kill(static_cast<pid_t>(app.process().processId()), SIGTERM);
        QVERIFY(app.process().waitForFinished(15000));
        QCOMPARE(app.process().exitCode(), 1);
    }

    // Quitting and launching again at once: the new launch shows its window, whether it found
    // the last one still quitting or already gone.
    void aQuickRelaunchAfterQuitShowsTheWindow()
    {
        QTemporaryDir home;
        AppRun first(home);
        first.start();
        QVERIFY2(first.waitForLine(QStringLiteral("[Init] the controller is initialised")),
                 qPrintable(first.output()));
        AppRun second(home);
        ::kill(static_cast<pid_t>(first.process().processId()), SIGTERM);
        second.start();
        QVERIFY2(second.waitForLine(QStringLiteral("[Init] the main window is up")),
                 qPrintable(second.output()));
        QVERIFY(first.process().waitForFinished(15000));
        QCOMPARE(first.process().exitCode(), 0);
        ::kill(static_cast<pid_t>(second.process().processId()), SIGTERM);
        QVERIFY(second.process().waitForFinished(15000));
        QCOMPARE(second.process().exitCode(), 0);
    }

    // Proxying with the system proxy set and the fixed resolver added to the DNS list: SIGTERM
    // puts both back as they were before the application touched them, also after the core
    // died under it (nothing proxies then, but the core's socket folder is still there).
    void sigtermWhileProxyingRestoresTheSystem_data()
    {
        QTest::addColumn<bool>("coreDied");
        QTest::newRow("core running") << false;
        QTest::newRow("core died") << true;
    }

    void sigtermWhileProxyingRestoresTheSystem()
    {
        QFETCH(bool, coreDied);
        QTemporaryDir home;
        AppRun app(home);
        leaveTheSystemTouched(app);
        app.start();
        QVERIFY2(app.waitForLine(QStringLiteral("[Start] proxying started")),
                 qPrintable(app.output()));
        QVERIFY(app.waitForLine(QStringLiteral("[Init] the controller is initialised")));
        const std::optional<CoreChild> core = coreChildOf(app.process().processId());
        QVERIFY(core);
        if (coreDied) {
            ::kill(static_cast<pid_t>(core->pid), SIGKILL);
            QVERIFY2(app.waitForLine(QStringLiteral("[Core] the core ended while proxying")),
                     qPrintable(app.output()));
            QVERIFY(QFileInfo(QFileInfo(core->socketPath).absolutePath()).isDir());
        }

        ::kill(static_cast<pid_t>(app.process().processId()), SIGTERM);
        QVERIFY(app.process().waitForFinished(15000));
        QCOMPARE(app.process().exitCode(), 0);
        verifySystemRestored(app);
        verifyNothingLeft(app, *core);
    }

    // The other ways out while proxying: the tray's Exit, the system's quit request and the
    // root view going away end the same way as SIGTERM.
    void exitPathsEndCleanly_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("tray exit") << QStringLiteral("tray");
        QTest::newRow("quit request") << QStringLiteral("quit");
        QTest::newRow("root view teardown") << QStringLiteral("teardown");
    }

    void exitPathsEndCleanly()
    {
        QFETCH(QString, path);
        QTemporaryDir home;
        AppRun app(home);
        leaveTheSystemTouched(app);
        app.startProbe(QStringLiteral("exit_path_probe"), {path});
        QVERIFY2(app.waitForLine(QStringLiteral("[Start] proxying started")),
                 qPrintable(app.output()));
        QVERIFY2(app.waitForLine(QStringLiteral("[Probe] initialised")), qPrintable(app.output()));
        const std::optional<CoreChild> core = coreChildOf(app.process().processId());
        QVERIFY(core);

        QVERIFY(app.process().waitForFinished(15000));
        QCOMPARE(app.process().exitStatus(), QProcess::NormalExit);
        QVERIFY2(app.process().exitCode() == 0, qPrintable(app.output()));
        QVERIFY2(app.output().contains(QStringLiteral("[Exit] shutting down")),
                 qPrintable(app.output()));
        verifySystemRestored(app);
        verifyNothingLeft(app, *core);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
