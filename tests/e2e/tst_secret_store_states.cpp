// A login and the next start, as far as the credential store takes part, on each state a
// desktop's store can be in. Each row has a session bus of its own whose only services are
// the test's, and a home of its own: no secret service; one that takes the bus name and never
// answers; a locked store that refuses; a working keyring (a throw-away unlocked one). The
// login never waits on the store, the start-up's read waits no longer than the store's answer
// limit, and only the working store keeps the login for the next start; elsewhere the store
// says once why it was set aside and the remembered password is reported as held for the run
// only (which the application shows as a notice).

#include "ostrel_panel/panel_test_support.h"
#include "support/private_session_bus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

enum class SecretService { none, silent, locked, keyring };

constexpr int kAnswerLimitMs = 1500;

QString programBeside(const QString &name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

// One run of the probe program, to its end; its output.
QString runProbe(const QStringList &arguments)
{
    QProcess probe;
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(programBeside(QStringLiteral("secret_store_probe")), arguments);
    if (!probe.waitForFinished(30000)) {
        probe.kill();
        probe.waitForFinished(5000);
    }
    return QString::fromUtf8(probe.readAll());
}

// The milliseconds of the probe's line "[Probe] <what> after N ms", or -1.
int millisecondsOf(const QString &output, const QString &what)
{
    const QRegularExpression line(
        QStringLiteral("\\[Probe\\] %1 after (\\d+) ms").arg(QRegularExpression::escape(what)));
    const QRegularExpressionMatch match = line.match(output);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

int storeLogLines(const QString &output)
{
    return int(output.count(QLatin1String("[SecureStore]")));
}

// Points this process's home, data and runtime folders (which the bus, the services it starts
// and the probes inherit) at `home`.
void liveIn(const QTemporaryDir &home)
{
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QString dir = home.filePath(QString::fromLatin1(name).toLower());
        QDir().mkpath(dir);
        qputenv(name, dir.toLocal8Bit());
    }
    const QString runtime = home.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    qputenv("HOME", home.path().toLocal8Bit());
}

// Whether `name` is taken on the bus at `address` within a few seconds.
bool nameTaken(const QByteArray &address, const QString &name)
{
    const QString connection = QStringLiteral("secret-store-states");
    bool taken = false;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QString::fromUtf8(address), connection);
        taken = bus.isConnected() &&
                QTest::qWaitFor([&] { return bus.interface()->isServiceRegistered(name).value(); },
                                5000);
    }
    QDBusConnection::disconnectFromBus(connection);
    return taken;
}

} // namespace

class TestSecretStoreStates : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoPanelProcess> m_panel;

private slots:
    void initTestCase()
    {
        m_panel = std::make_unique<DemoPanelProcess>();
        QVERIFY(m_panel->isRunning());
    }

    void cleanupTestCase() { m_panel.reset(); }

    void loginAndNextStart_data()
    {
        QTest::addColumn<SecretService>("service");
        QTest::addColumn<QString>("why"); // the store's one log line, or none
        QTest::addColumn<bool>("kept");
        QTest::newRow("no service")
            << SecretService::none << QStringLiteral("no secret service on the session bus")
            << false;
        QTest::newRow("a service that never answers")
            << SecretService::silent
            << QStringLiteral("did not answer within %1 ms").arg(kAnswerLimitMs) << false;
        QTest::newRow("a locked store that refuses")
            << SecretService::locked << QStringLiteral("did not keep a secret") << false;
        QTest::newRow("a working store") << SecretService::keyring << QString() << true;
    }

    void loginAndNextStart()
    {
        QFETCH(SecretService, service);
        QFETCH(QString, why);
        QFETCH(bool, kept);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        liveIn(home);

        PrivateSessionBus bus;
        const QString fake = programBeside(QStringLiteral("fake_secret_service"));
        const QString secrets = QStringLiteral("org.freedesktop.secrets");
        if (service == SecretService::silent)
            bus.addService(secrets, {fake, QStringLiteral("--silent")});
        if (service == SecretService::locked)
            bus.addService(secrets, {fake, QStringLiteral("--locked")});
        if (!bus.start())
            QSKIP("dbus-daemon is not installed");
        QProcess keyring;
        if (service == SecretService::keyring) {
            const QString daemon =
                QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
            if (daemon.isEmpty())
                QSKIP("gnome-keyring is not installed");
            // A new login keyring in the row's home, created unlocked with this password.
            keyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            keyring.start(daemon, {QStringLiteral("--unlock"), QStringLiteral("--foreground"),
                                   QStringLiteral("--components=secrets")});
            keyring.write("throw-away");
            keyring.closeWriteChannel();
            QVERIFY(nameTaken(bus.address(), secrets));
        }

        const QString limit = QString::number(kAnswerLimitMs);
        const QString login =
            runProbe({QStringLiteral("login"), m_panel->baseUrl(),
                      QStringLiteral("demo@tavrix.local"), QStringLiteral("tavrix-demo"), limit});
        const int loginMs = millisecondsOf(login, QStringLiteral("logged in"));
        QVERIFY2(loginMs >= 0 && loginMs < kAnswerLimitMs, qPrintable(login));
        QVERIFY2(millisecondsOf(login, QStringLiteral("token none")) <= 2 * kAnswerLimitMs,
                 qPrintable(login));
        QVERIFY2(login.contains(QStringLiteral("[Probe] settled, persistent: %1").arg(kept)),
                 qPrintable(login));
        QCOMPARE(login.contains(QLatin1String("[Probe] held: ostrel_panel_password")), !kept);
        QCOMPARE(storeLogLines(login), why.isEmpty() ? 0 : 1);
        QVERIFY2(login.contains(why), qPrintable(login));

        const QString start = runProbe({QStringLiteral("start"), limit});
        const int readMs = millisecondsOf(start, kept ? QStringLiteral("token found")
                                                      : QStringLiteral("token none"));
        QVERIFY2(readMs >= 0 && readMs <= 2 * kAnswerLimitMs, qPrintable(start));
        if (service == SecretService::silent)
            QVERIFY2(readMs >= kAnswerLimitMs * 9 / 10, qPrintable(start));

        if (keyring.state() != QProcess::NotRunning) {
            keyring.terminate();
            keyring.waitForFinished(5000);
        }
    }
};

QTEST_GUILESS_MAIN(TestSecretStoreStates)
#include "tst_secret_store_states.moc"
