// A login and the next start, as far as the credential store takes part, on each state a
// desktop's store can be in. Each run has a session bus of its own whose only services are
// the test's, and each row a home of its own: no secret service; one that takes the bus name
// and never answers; a locked store that refuses; a working keyring (a throw-away unlocked
// one); a keyring that is locked with no prompter to unlock it; a keyring that answers only
// once the store has said it would not keep the login. The login never waits on the store, the
// start-up's read waits no longer than the store's answer limit, and only the working store
// keeps the login for the next start; elsewhere the store says once why it was set aside and
// the remembered password is reported as held for the run only (which the application shows
// as a notice). Across runs, what a run did or said holds at the next start: a logout stays a
// logout, and a notice that the keychain took the login after all is what the next start does.

#include "ostrel_panel/panel_test_support.h"
#include "support/private_session_bus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

enum class SecretService { none, silent, locked, noPrompt, keyring, lockedKeyring, lateKeyring };

constexpr int kAnswerLimitMs = 1500;

QString programBeside(const QString &name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

// One run of the probe program, to its end; its output. With a `gate`, the file is made once
// the probe has said that a secret is held for the run only (the late keyring waits for it).
QString runProbe(const QStringList &arguments, const QString &gate = {})
{
    QProcess probe;
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(programBeside(QStringLiteral("secret_store_probe")), arguments);
    QString output;
    QDeadlineTimer deadline(30000);
    bool finished = false;
    while (!finished && !deadline.hasExpired()) {
        finished = probe.waitForFinished(50);
        output += QString::fromUtf8(probe.readAll());
        if (!gate.isEmpty() && !QFile::exists(gate) &&
            output.contains(QLatin1String("[Probe] held: "))) {
            QFile file(gate);
            file.open(QIODevice::WriteOnly);
        }
    }
    if (!finished) {
        probe.kill();
        probe.waitForFinished(5000);
    }
    return output;
}

// Whether the probe said "[Probe] <what> after N ms": the step ended.
bool probeEnded(const QString &output, const QString &what)
{
    const QRegularExpression line(
        QStringLiteral("\\[Probe\\] %1 after \\d+ ms").arg(QRegularExpression::escape(what)));
    return line.match(output).hasMatch();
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

// The desktop of one run: a session bus of its own, and on it the secret service `service`.
class Desktop {
public:
    static constexpr const char *kKeyringPassword = "throw-away";

    // `home` holds the keyring between runs; `gate` is the file the late keyring waits for.
    bool start(SecretService service, const QTemporaryDir &home)
    {
        const QString fake = programBeside(QStringLiteral("fake_secret_service"));
        const QString daemon =
            QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        const bool real = service == SecretService::keyring ||
                          service == SecretService::lockedKeyring ||
                          service == SecretService::lateKeyring;
        if (real && daemon.isEmpty()) {
            m_missing = QStringLiteral("gnome-keyring is not installed");
            return false;
        }
        if (service == SecretService::silent)
            m_bus.addService(kSecrets, {fake, QStringLiteral("--silent")});
        if (service == SecretService::locked)
            m_bus.addService(kSecrets, {fake, QStringLiteral("--locked")});
        if (service == SecretService::noPrompt)
            m_bus.addService(kSecrets, {fake, QStringLiteral("--no-prompt")});
        gate = home.filePath(QStringLiteral("keyring-may-answer"));
        QFile::remove(gate);
        if (service == SecretService::lateKeyring) {
            // Started by the bus when first asked, and up only once the gate is there.
            const QString script = home.filePath(QStringLiteral("late-keyring.sh"));
            QFile file(script);
            if (!file.open(QIODevice::WriteOnly))
                return false;
            file.write("i=0\n"
                       "while [ ! -e \"$1\" ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n"
                       "printf %s \"$2\" | exec \"$3\" --unlock --foreground "
                       "--components=secrets\n");
            file.close();
            m_bus.addService(kSecrets, {QStringLiteral("/bin/sh"), script, gate,
                                        QString::fromLatin1(kKeyringPassword), daemon});
        }
        if (!m_bus.start()) {
            m_missing = QStringLiteral("dbus-daemon is not installed");
            return false;
        }
        if (service == SecretService::keyring || service == SecretService::lockedKeyring) {
            // The row's login keyring, created unlocked with the password when it is new.
            if (!startKeyring(daemon, {QStringLiteral("--unlock")}))
                return false;
            if (service == SecretService::lockedKeyring) {
                // Started again without the password: the keyring is there and locked, and
                // nothing on this bus can ask the user to unlock it.
                stopKeyring();
                if (!startKeyring(daemon, {QStringLiteral("--start")}))
                    return false;
            }
        }
        return true;
    }

    ~Desktop()
    {
        stopKeyring();
        m_bus.stop();
    }

    QString missing() const { return m_missing; }

    QString gate;

private:
    bool startKeyring(const QString &daemon, const QStringList &how)
    {
        m_keyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_keyring.start(daemon, how + QStringList{QStringLiteral("--foreground"),
                                                  QStringLiteral("--components=secrets")});
        m_keyring.write(kKeyringPassword);
        m_keyring.closeWriteChannel();
        return nameTaken(m_bus.address(), kSecrets);
    }

    void stopKeyring()
    {
        if (m_keyring.state() == QProcess::NotRunning)
            return;
        m_keyring.terminate();
        m_keyring.waitForFinished(5000);
        // The name goes with the process: the next keyring takes it.
        const QString connection = QStringLiteral("secret-store-states-stop");
        {
            QDBusConnection bus =
                QDBusConnection::connectToBus(QString::fromUtf8(m_bus.address()), connection);
            const bool gone = QTest::qWaitFor(
                [&] { return !bus.interface()->isServiceRegistered(kSecrets).value(); }, 5000);
            Q_UNUSED(gone);
        }
        QDBusConnection::disconnectFromBus(connection);
    }

    const QString kSecrets = QStringLiteral("org.freedesktop.secrets");
    PrivateSessionBus m_bus;
    QProcess m_keyring;
    QString m_missing;
};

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
        QTest::newRow("a locked keyring with no prompter")
            << SecretService::lockedKeyring << QStringLiteral("locked collection") << false;
    }

    void loginAndNextStart()
    {
        QFETCH(SecretService, service);
        QFETCH(QString, why);
        QFETCH(bool, kept);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        liveIn(home);

        auto desktop = std::make_unique<Desktop>();
        if (!desktop->start(service, home))
            QSKIP(qPrintable(desktop->missing()));

        const QString limit = QString::number(kAnswerLimitMs);
        const QString login =
            runProbe({QStringLiteral("login"), m_panel->baseUrl(),
                      QStringLiteral("demo@tavrix.local"), QStringLiteral("tavrix-demo"), limit});
        // Whether a write waits for the keychain is the store's own test; here each step ends.
        QVERIFY2(probeEnded(login, QStringLiteral("logged in")), qPrintable(login));
        QVERIFY2(probeEnded(login, QStringLiteral("token none")), qPrintable(login));
        QVERIFY2(login.contains(QStringLiteral("[Probe] settled, persistent: %1").arg(kept)),
                 qPrintable(login));
        QCOMPARE(login.contains(QLatin1String("[Probe] held: ostrel_panel_password")), !kept);
        QCOMPARE(storeLogLines(login), why.isEmpty() ? 0 : 1);
        QVERIFY2(login.contains(why), qPrintable(login));

        const QString start = runProbe({QStringLiteral("start"), limit});
        QVERIFY2(
            probeEnded(start, kept ? QStringLiteral("token found") : QStringLiteral("token none")),
            qPrintable(start));
        // What the login run could not keep is recorded: the start asks nothing for it.
        QCOMPARE(start.contains(QLatin1String("taken as removed")), !kept);
    }

    // Runs of the application one after the other in one home, each on a desktop of its own:
    // what a run did or said holds at the next start, and the next start says what the last
    // one could not keep without having said so. A step is "SERVICE ACTION OUTCOME [TOLD]";
    // the service "-" with the action "corrupt" spoils the record between two runs. A run that
    // quits at once gives the keychain all the time it needs (it is not given up on).
    void whatARunSaidHoldsAtTheNextStart_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("logout while the keychain refuses, then a start with it working")
            << QStringList{QStringLiteral("keyring login kept"), QStringLiteral("locked logout -"),
                           QStringLiteral("keyring start none")};
        QTest::newRow("quit within 1 s of a logout, then a start with the keychain working")
            << QStringList{QStringLiteral("keyring login kept"), QStringLiteral("silent logout -"),
                           QStringLiteral("keyring start none")};
        QTest::newRow("a logout on a locked keyring, then a start with it unlocked") << QStringList{
            QStringLiteral("keyring login kept"), QStringLiteral("lockedKeyring logout -"),
            QStringLiteral("keyring start none")};
        QTest::newRow("a keyring that answers after the notice")
            << QStringList{QStringLiteral("lateKeyring login-late keptAfterAll"),
                           QStringLiteral("keyring start found")};
        QTest::newRow("quit at once after a login, the keychain slow to write")
            << QStringList{QStringLiteral("noPrompt login-quit -"),
                           QStringLiteral("keyring start none "
                                          "ostrel_panel_password,ostrel_panel_token")};
        QTest::newRow("quit at once after a WebDAV change, the keychain slow to write")
            << QStringList{QStringLiteral("noPrompt webdav-quit -"),
                           QStringLiteral("keyring start none dav_password")};
        QTest::newRow("a record that cannot be read")
            << QStringList{QStringLiteral("keyring login kept"), QStringLiteral("- corrupt -"),
                           QStringLiteral("keyring start none unreadable")};
    }

    void whatARunSaidHoldsAtTheNextStart()
    {
        QFETCH(QStringList, steps);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        liveIn(home);
        for (const QString &step : steps) {
            const QStringList parts = step.split(QLatin1Char(' '));
            const SecretService service = serviceNamed(parts.at(0));
            const QString &action = parts.at(1);
            const QString &outcome = parts.at(2);
            const QString told = parts.value(3);
            const QString record = QDir(qEnvironmentVariable("XDG_CONFIG_HOME"))
                                       .filePath(QStringLiteral("record.json"));
            if (action == QLatin1String("corrupt")) {
                QFile file(record);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("{\"removed\": [\"ostrel_pan");
                continue;
            }
            const QString limit =
                QString::number(action.endsWith(QLatin1String("-quit")) ? 60000 : kAnswerLimitMs);
            Desktop desktop;
            if (!desktop.start(service, home))
                QSKIP(qPrintable(desktop.missing()));
            QString output;
            if (action.startsWith(QLatin1String("login")))
                output = runProbe({action, m_panel->baseUrl(), QStringLiteral("demo@tavrix.local"),
                                   QStringLiteral("tavrix-demo"), limit},
                                  desktop.gate);
            else
                output = runProbe({action, limit});
            const QString context = step + QStringLiteral(":\n") + output;
            if (outcome == QLatin1String("kept")) {
                QVERIFY2(output.contains(QLatin1String("[Probe] settled, persistent: 1")),
                         qPrintable(context));
            } else if (outcome == QLatin1String("keptAfterAll")) {
                // Told first that the login is not kept, then that it is after all.
                const qsizetype held = output.indexOf(QLatin1String("[Probe] held: "));
                const qsizetype kept = output.indexOf(QLatin1String("[Probe] kept after all"));
                QVERIFY2(held >= 0 && kept > held, qPrintable(context));
            } else if (action == QLatin1String("start")) {
                QVERIFY2(output.contains(QStringLiteral("[Probe] token ") + outcome),
                         qPrintable(context));
                if (told == QLatin1String("unreadable"))
                    QVERIFY2(output.contains(QLatin1String("[Probe] last record unreadable")),
                             qPrintable(context));
                else
                    QCOMPARE(output.contains(QStringLiteral("[Probe] not kept last run: ") +
                                             told.split(QLatin1Char(',')).join(QLatin1Char(' '))),
                             !told.isEmpty());
                QCOMPARE(output.contains(QLatin1String("not kept last run")),
                         !told.isEmpty() && told != QLatin1String("unreadable"));
            } else {
                QVERIFY2(output.contains(QLatin1String("[Probe] quits")), qPrintable(context));
            }
        }
    }

    // What the next start shows (its page, what the login form offers, what it says) after a
    // run that met a keychain in one state and a disk in another, and a logout, a login as
    // another account after the session ended, a login, or a quit at once. Each row starts in
    // a home of its own, where the demo user logged in with "remember me" on a working keyring
    // ("yes"; "older": by a version that made no logout ready ahead) or nobody did ("no"); then
    // comes the row's run, then a start with a working keyring and room on the disk. The disk
    // fills once the run read the stored login ("full") or before ("full-at-start"); "+lock"
    // locks the keyring then. A logout that cannot be kept is said, and the panel ends the
    // session, so the next start finds the token refused.
    void whatTheNextStartShows_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keychain");
        QTest::addColumn<QString>("disk");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("told");   // said in the run
        QTest::addColumn<QStringList>("silent"); // not said in the run
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("form");        // e-mail and password offered ("-": none)
        QTest::addColumn<QStringList>("notices"); // said at the next start
        const QString demo = QStringLiteral("demo@tavrix.local tavrix-demo");
        const QStringList none;
        const QStringList notKept{QStringLiteral("logout not kept")};
        QTest::newRow("logout, keyring locked after the start, disk full")
            << "yes"
            << "keyring+lock"
            << "full"
            << "logout" << none << notKept << "login" << demo << none;
        QTest::newRow("logout, keyring locked after the start on a disk full from the start")
            << "yes"
            << "keyring+lock"
            << "full-at-start"
            << "logout" << none << notKept << "login" << demo << none;
        QTest::newRow("logout as above, after a login of a version that made nothing ready")
            << "older"
            << "keyring+lock"
            << "full-at-start"
            << "logout" << QStringList{QStringLiteral("record not written"), notKept.front()}
            << none << "login, the panel refused the stored login" << demo << none;
        QTest::newRow("another account, keychain refusing")
            << "yes"
            << "locked"
            << "room"
            << "other-account" << QStringList{QStringLiteral("held: ostrel_panel_password")} << none
            << "login"
            << "second@tavrix.local -" << none;
        QTest::newRow("another account, keyring locked")
            << "yes"
            << "lockedKeyring"
            << "room"
            << "other-account" << QStringList{QStringLiteral("held: ostrel_panel_password")} << none
            << "login"
            << "second@tavrix.local -" << none;
        QTest::newRow("another account, keyring working, disk full")
            << "yes"
            << "keyring"
            << "full"
            << "other-account" << QStringList{QStringLiteral("record not written")} << none
            << "dashboard"
            << "demo@tavrix.local -" << none;
        QTest::newRow("login, keychain refusing, disk full")
            << "no"
            << "locked"
            << "full"
            << "login"
            << QStringList{QStringLiteral("held: ostrel_panel_token"),
                           QStringLiteral("record not written")}
            << none << "login"
            << "- -" << none;
        QTest::newRow("quit at once after a login, the keychain slow")
            << "no"
            << "noPrompt"
            << "room"
            << "login-quit" << none << none << "login"
            << "demo@tavrix.local -"
            << QStringList{
                   QStringLiteral("not kept last run: ostrel_panel_password ostrel_panel_token")};
    }

    void whatTheNextStartShows()
    {
        QFETCH(QString, before);
        QFETCH(QString, keychain);
        QFETCH(QString, disk);
        QFETCH(QString, action);
        QFETCH(QStringList, told);
        QFETCH(QStringList, silent);
        QFETCH(QString, page);
        QFETCH(QString, form);
        QFETCH(QStringList, notices);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        liveIn(home);
        const QString limit = QString::number(kAnswerLimitMs);
        const QString panel = QStringLiteral("--panel=") + m_panel->baseUrl();
        const auto runOn = [&](SecretService service, QStringList arguments) -> QString {
            Desktop desktop;
            if (!desktop.start(service, home))
                return QStringLiteral("[missing] ") + desktop.missing();
            return runProbe(arguments);
        };
        const auto logIn = [&](const QString &how) {
            return QStringList{how, m_panel->baseUrl(), QStringLiteral("demo@tavrix.local"),
                               QStringLiteral("tavrix-demo"), limit};
        };
        if (before != QLatin1String("no")) {
            const QString login = runOn(SecretService::keyring, logIn(QStringLiteral("login")));
            if (login.startsWith(QLatin1String("[missing] ")))
                QSKIP(qPrintable(login.mid(10)));
            QVERIFY2(login.contains(QLatin1String("[Probe] settled, persistent: 1")),
                     qPrintable(login));
            const QString ready = QDir(qEnvironmentVariable("XDG_CONFIG_HOME"))
                                      .filePath(QStringLiteral("record.logout.json"));
            QVERIFY(QFile::exists(ready));
            if (before == QLatin1String("older"))
                QVERIFY(QFile::remove(ready));
        }

        QStringList arguments{panel, QStringLiteral("--disk=") + disk};
        const QString service = keychain.section(QLatin1Char('+'), 0, 0);
        if (keychain.endsWith(QLatin1String("+lock")))
            arguments << QStringLiteral("--lock-after-read");
        arguments << (action == QLatin1String("logout") ? QStringList{action, limit}
                                                        : logIn(action));
        const QString run = runOn(serviceNamed(service), arguments);
        if (run.startsWith(QLatin1String("[missing] ")))
            QSKIP(qPrintable(run.mid(10)));
        QVERIFY2(!run.contains(QLatin1String("[Probe] failed")), qPrintable(run));
        for (const QString &line : told)
            QVERIFY2(run.contains(QStringLiteral("[Probe] ") + line), qPrintable(run));
        for (const QString &line : silent)
            QVERIFY2(!run.contains(QStringLiteral("[Probe] ") + line), qPrintable(run));

        const QString next = runOn(SecretService::keyring, {panel, QStringLiteral("start"), limit});
        QVERIFY2(next.contains(QStringLiteral("[Probe] page ") + page + QLatin1Char('\n')),
                 qPrintable(next));
        QVERIFY2(next.contains(QStringLiteral("[Probe] form: ") + form + QLatin1Char('\n')),
                 qPrintable(next));
        const QStringList said = next.split(QLatin1Char('\n'))
                                     .filter(QRegularExpression(QStringLiteral(
                                         "^\\[Probe\\] (not kept|last record|record not|"
                                         "logout)")));
        QStringList expected;
        for (const QString &notice : notices)
            expected << QStringLiteral("[Probe] ") + notice;
        QCOMPARE(said, expected);
    }

private:
    static SecretService serviceNamed(const QString &name)
    {
        static const QMap<QString, SecretService> kNames{
            {QStringLiteral("silent"), SecretService::silent},
            {QStringLiteral("locked"), SecretService::locked},
            {QStringLiteral("noPrompt"), SecretService::noPrompt},
            {QStringLiteral("keyring"), SecretService::keyring},
            {QStringLiteral("lockedKeyring"), SecretService::lockedKeyring},
            {QStringLiteral("lateKeyring"), SecretService::lateKeyring}};
        return kNames.value(name, SecretService::none);
    }
};

QTEST_GUILESS_MAIN(TestSecretStoreStates)
#include "tst_secret_store_states.moc"
