// SIGTERM while the selected user script hangs in the core's setup (a wait on shared
// WebAssembly memory that nothing ends): the application exits within its exit deadline and
// the script's runner goes with it.
#include "common/async/timings.h"
#include "common/profiles/profile_store.h"
#include "models/config.h"
#include "support/app_run.h"

#include <QElapsedTimer>
#include <QtTest>

#include <csignal>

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
    void terminationDuringAHangingScriptExitsInTime()
    {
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
        ProfileStore({app.appHome() + QStringLiteral("/profiles"),
                      app.appHome() + QStringLiteral("/scratch")})
            .writeEncrypted(kProfileId, kProfile);

        app.start();
        QVERIFY2(app.waitForLine(QStringLiteral("[Init] the main window is up")),
                 qPrintable(app.output()));
        const qint64 pid = app.process().processId();
        std::optional<qint64> runner;
        QElapsedTimer waiting;
        waiting.start();
        while (!(runner = apprun::childNamed(pid, "tavrix-script-runner")) &&
               waiting.elapsed() < 10000)
            QTest::qWait(50);
        if (!runner)
            qInfo().noquote() << app.output();
        QVERIFY(runner);

        QElapsedTimer clock;
        clock.start();
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        const qint64 deadline = Timings().exitDeadline.count();
        QVERIFY2(app.process().waitForFinished(static_cast<int>(deadline) + 2000),
                 qPrintable(app.output()));
        QVERIFY2(clock.elapsed() < deadline + 1000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(app.process().exitStatus(), QProcess::NormalExit);
        QTRY_VERIFY_WITH_TIMEOUT(apprun::processGone(*runner), 3000);
    }
};

QTEST_GUILESS_MAIN(TestFaultScriptExit)
#include "tst_fault_script_exit.moc"
