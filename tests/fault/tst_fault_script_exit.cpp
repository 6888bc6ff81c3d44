// SIGTERM at any moment of the start-up exits within the exit deadline: at a step of the
// start-up, while the selected user script hangs in the core's setup (a wait on shared
// WebAssembly memory that nothing ends), and while a worker thread is stuck reading the profile
// (a stalled disk). What the start-up had begun (the core, the script's runner) goes with it.
#include "common/async/timings.h"
#include "common/profiles/profile_store.h"
#include "models/config.h"
#include "support/app_run.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QtTest>

#include <sys/stat.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
using apprun::AppRun;

const QString kProfileId = QStringLiteral("1700000000000");
const QByteArray kProfile = R"(proxies:
  - {name: "home", type: ss, server: 127.0.0.1, port: 1, cipher: aes-128-gcm, password: x}
proxy-groups:
  - {name: "Proxy", type: select, proxies: ["home"]}
rules:
  - MATCH,Proxy
)";
} // namespace

class TestFaultScriptExit : public QObject {
    Q_OBJECT
private slots:
    // The signal comes once a step of the start-up has logged its line, once the script's runner
    // is up and the script hangs, or once a worker waits on the profile's file.
    void terminationExitsInTime_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("stalledProfile");
        QTest::newRow("instance lock taken")
            << QStringLiteral("[Init] single-instance lock taken") << false;
        QTest::newRow("core link ready") << QStringLiteral("[Init] core link ready") << false;
        QTest::newRow("configuration loaded")
            << QStringLiteral("[Init] stored configuration loaded") << false;
        QTest::newRow("profiles ready")
            << QStringLiteral("[Init] profile operations and panel subscription import ready")
            << false;
        QTest::newRow("window up") << QStringLiteral("[Init] the main window is up") << false;
        QTest::newRow("script hangs") << QString() << false;
        QTest::newRow("profile read stalls") << QString() << true;
    }
    void terminationExitsInTime()
    {
        QFETCH(QString, step);
        QFETCH(bool, stalledProfile);
        QTemporaryDir home;
        AppRun app(home);
        Config config;
        config.appSetting.autoRun = true;
        config.patchClashConfig.mixedPort = apprun::freePort();
        Profile profile;
        profile.id = kProfileId;
        profile.label = QStringLiteral("Home");
        profile.autoUpdate = false;
        config.profiles.push_back(profile);
        config.currentProfileId = kProfileId;
        config.scriptProps.scripts.push_back(
            Script{QStringLiteral("s1"), QStringLiteral("Stuck"),
                   QStringLiteral("function main(config) {\n"
                                  "  const memory = new WebAssembly.Memory("
                                  "{initial: 1, maximum: 1, shared: true});\n"
                                  "  Atomics.wait(new Int32Array(memory.buffer), 0, 0);\n"
                                  "  return config;\n}"),
                   std::nullopt});
        config.scriptProps.currentId = QStringLiteral("s1");
        app.writePreferences({{"config", record::toJsonText(config)}});
        const ProfileStore store({app.appHome() + QStringLiteral("/profiles"),
                                  app.appHome() + QStringLiteral("/scratch")});
        const QString profilePath = store.profilePath(kProfileId);
        if (stalledProfile) {
            QVERIFY(QDir().mkpath(app.appHome() + QStringLiteral("/profiles")));
            QCOMPARE(::mkfifo(QFile::encodeName(profilePath).constData(), 0600), 0);
        } else {
            store.writeEncrypted(kProfileId, kProfile);
        }

        app.start();
        const qint64 pid = app.process().processId();
        QElapsedTimer clock;
        int stallingEnd = -1;
        const auto closeStallingEnd = qScopeGuard([&stallingEnd] {
            if (stallingEnd >= 0)
                ::close(stallingEnd);
        });
        if (stalledProfile) {
            // The profile is read on a worker thread, which waits for its first byte for ever.
            QElapsedTimer waiting;
            waiting.start();
            while ((stallingEnd = ::open(QFile::encodeName(profilePath).constData(),
                                         O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 &&
                   waiting.elapsed() < 30000)
                QTest::qWait(50);
            if (stallingEnd < 0)
                qInfo().noquote() << app.output();
            QVERIFY(stallingEnd >= 0);
        } else if (!step.isEmpty()) {
            QVERIFY2(app.waitForLine(step), qPrintable(app.output()));
        } else {
            QVERIFY2(app.waitForLine(QStringLiteral("[Init] the main window is up")),
                     qPrintable(app.output()));
            std::optional<qint64> runner;
            QElapsedTimer waiting;
            waiting.start();
            while (!(runner = apprun::childNamed(pid, "tavrix-script-runner")) &&
                   waiting.elapsed() < 30000)
                QTest::qWait(50);
            if (!runner)
                qInfo().noquote() << app.output();
            QVERIFY(runner);
        }
        clock.start();
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        // Whatever the start-up has begun by then (the core, the script's runner) goes too.
        // The worker on the stalled profile never ends while this test holds the pipe open, so
        // an exit that waited on it would never come: the wait here only bounds the test.
        std::optional<qint64> runner;
        std::optional<apprun::CoreChild> core;
        const qint64 bound = Timings().exitDeadline.count() + 30000;
        while (app.process().state() != QProcess::NotRunning && clock.elapsed() < bound) {
            if (!runner)
                runner = apprun::childNamed(pid, "tavrix-script-runner");
            if (!core)
                core = apprun::coreChildOf(pid);
            app.process().waitForFinished(20);
        }
        QVERIFY2(app.process().state() == QProcess::NotRunning, qPrintable(app.output()));
        QCOMPARE(app.process().exitStatus(), QProcess::NormalExit);
        if (runner)
            QTRY_VERIFY_WITH_TIMEOUT(apprun::processGone(*runner), 20000);
        if (core)
            QTRY_VERIFY_WITH_TIMEOUT(apprun::processGone(core->pid), 20000);
    }
};

QTEST_GUILESS_MAIN(TestFaultScriptExit)
#include "tst_fault_script_exit.moc"
