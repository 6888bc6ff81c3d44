// The application's home on a full disk, or with something in the way of its file: a change of a
// setting, or the record of a logout, cannot be stored; the user is told why, the stored file is
// the one from before, whole, and what could not be written is written once it can be. A logout
// ends the session all the same. Each case runs in a process of its own.
#include "common/async/timings.h"
#include "l10n/app_localizations.h"
#include "state/message_manager.h"
#include "support/app_fixture.h"
#include "support/disk_full.h"
#include "support/private_session_bus.h"
#include "support/scenario_main.h"
#include "support/test_step.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QtTest>

#include <algorithm>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The user logs out on the account page, and the login page shows.
void logOutOnTheAccountPage(AppFixture &app)
{
    app.click(QStringLiteral("rail_ostrelPanel"));
    QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("logoutButton")), 15000);
    app.click(QStringLiteral("logoutButton"));
    QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("loginPage")), 10000);
}

// What a failed write leaves: the stored file as it was, and nothing half-written beside it.
void verifyStoredFileIntact(const QString &file, const QByteArray &stored)
{
    QCOMPARE(contents(file), stored);
    const QStringList left =
        QFileInfo(file).dir().entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : left)
        QVERIFY2(!name.contains(QStringLiteral("shared_preferences.json.")), qPrintable(name));
}

} // namespace

class TestFaultFullHome : public QObject {
    Q_OBJECT

private slots:
    // A change of a setting the file cannot take: the user is told why in their language (the
    // disk is full, or which folder cannot be written), the file stays whole as it was, and
    // it is written once it can be.
    void failedSaveSaysWhyAndIsWrittenLater()
    {
        AppFixture app;
        app.start();
        GlobalState &state = app.state();
        QTRY_VERIFY_WITH_TIMEOUT(state.appState().isInit, 30000);

        // A first change is stored as usual.
        const QString file = AppPath::instance().sharedPreferencesPath();
        Config config = state.config();
        config.nodeExcludeFilter = QStringLiteral("Expired");
        state.setConfig(config);
        QTRY_VERIFY_WITH_TIMEOUT(contents(file).contains("Expired"), 10000);
        const QByteArray stored = contents(file);
        QVERIFY(state.messages()->currentText().isEmpty());
        const AppLocalizations &texts = AppLocalizations::instance();

        {
            DiskFull full(static_cast<rlim_t>(stored.size()));
            QVERIFY(full.isSet());
            config.nodeExcludeFilter = QStringLiteral("Expired|Traffic");
            state.setConfig(config);
            QTRY_COMPARE_WITH_TIMEOUT(state.messages()->currentText(), texts.saveFailedDiskFull(),
                                      10000);
            verifyStoredFileIntact(file, stored);
        }
        // Tried again until it is written.
        QTRY_VERIFY_WITH_TIMEOUT(contents(file).contains("Traffic"), 10000);

        // Something that cannot be replaced by a file stands at the file's name.
        const QString aside = file + QStringLiteral(".aside");
        QVERIFY(QFile::rename(file, aside));
        QVERIFY(QDir().mkpath(file));
        config.nodeExcludeFilter = QStringLiteral("Expired|Traffic|Reset|Remaining");
        state.setConfig(config);
        const QString folder = QFileInfo(file).absolutePath();
        QTRY_VERIFY_WITH_TIMEOUT(shown(state, texts.saveFailedFolderNotWritable(folder)), 10000);
        QVERIFY(QDir().rmdir(file));
        QVERIFY(QFile::rename(aside, file));
        QTRY_VERIFY_WITH_TIMEOUT(contents(file).contains("Remaining"), 10000);
        QVERIFY(app.clean());
    }

    // A logout on a full disk ends the session all the same; what could not be written (the
    // record that carries the logout to the next start) is said, and written once it can be.
    void aLogoutOnAFullDiskEndsTheSession()
    {
        AppFixture app;
        app.startPanel();
        app.start();
        app.logInAsDemo();
        if (QTest::currentTestFailed())
            return;
        // Without a keychain (no session bus) the login's token is listed as given.
        const QString record =
            QDir(app.appHome()).filePath(QStringLiteral("keychain_pending.json"));
        const QByteArray loggedIn = contents(record);
        const QByteArray given = "\"given\":[\"ostrel_panel_token\"]";
        QVERIFY(loggedIn.contains(given));
        QTRY_VERIFY_WITH_TIMEOUT(app.state().messages()->currentText().isEmpty(), 10000);
        {
            DiskFull full(0);
            QVERIFY(full.isSet());
            STEP(logOutOnTheAccountPage(app));
            const QString told = AppLocalizations::instance().saveFailedDiskFull();
            QTRY_VERIFY_WITH_TIMEOUT(shown(app.state(), told), 10000);
            QCOMPARE(contents(record), loggedIn);
        }
        // The logout is what the record carries now.
        QTRY_VERIFY_WITH_TIMEOUT(!contents(record).contains(given), 10000);
        QVERIFY(contents(record).contains("ostrel_panel_token"));
        QVERIFY(app.clean());
    }

    // A logout that neither the home (a full disk, and nothing made ready ahead, as a login of
    // an older version leaves it) nor the keychain (locked after the login, with nothing on the
    // desktop to unlock it) can keep: the user hears at once, in their language, that they
    // logged out, that the logout cannot be kept and what to do; once the disk has room the
    // logout is kept, and the user hears that too.
    void aLogoutNothingCanKeepIsSaidInTheUsersLanguage()
    {
        Timings quick = Timings::current();
        quick.retryPause = std::chrono::milliseconds(50);
        const ScopedTimings timings(quick);
        AppFixture app;
        const QString daemon =
            QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        if (daemon.isEmpty())
            QSKIP("gnome-keyring is not installed");
        PrivateSessionBus bus;
        if (!bus.start())
            QSKIP("dbus-daemon is not installed");
        // A throw-away login keyring in the test's home, unlocked.
        QProcess keyring;
        keyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        keyring.start(daemon, {QStringLiteral("--unlock"), QStringLiteral("--foreground"),
                               QStringLiteral("--components=secrets")});
        keyring.write("throw-away");
        keyring.closeWriteChannel();
        const auto endKeyring = qScopeGuard([&keyring] {
            keyring.terminate();
            keyring.waitForFinished(5000);
        });
        QDBusConnection session = QDBusConnection::sessionBus();
        QTRY_VERIFY_WITH_TIMEOUT(
            session.interface()
                ->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"))
                .value(),
            10000);
        app.writeConfig({{"appSetting", {{"locale", "zh_CN"}}}});
        app.startPanel();
        app.start();
        app.logInAsDemo();
        if (QTest::currentTestFailed())
            return;
        const AppLocalizations &texts = AppLocalizations::instance();
        QCOMPARE(texts.localeName(), QStringLiteral("zh_CN"));
        // The keychain has the login: nothing is left to carry to the next start.
        const QString record =
            QDir(app.appHome()).filePath(QStringLiteral("keychain_pending.json"));
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(record), 10000);
        QVERIFY(QFile::remove(
            QDir(app.appHome()).filePath(QStringLiteral("keychain_pending.logout.json"))));
        QDBusMessage lock = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
            QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"));
        lock << QVariant::fromValue(QList<QDBusObjectPath>{
            QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/collection/login"))});
        QCOMPARE(session.call(lock).type(), QDBusMessage::ReplyMessage);
        {
            DiskFull full(0);
            QVERIFY(full.isSet());
            STEP(logOutOnTheAccountPage(app));
            QTRY_VERIFY_WITH_TIMEOUT(shown(app.state(), texts.loggedOut()), 10000);
            QTRY_VERIFY_WITH_TIMEOUT(shown(app.state(), texts.logoutNotKeptDiskFull(app.appHome())),
                                     10000);
            QVERIFY(!shown(app.state(), QStringLiteral("登录已过期，请重新登录")));
            QVERIFY(!QFile::exists(record));
        }
        QTRY_VERIFY_WITH_TIMEOUT(shown(app.state(), texts.logoutKeptAfterAll()), 10000);
        QVERIFY(contents(record).contains("\"removed\":[\"ostrel_panel_token\"]"));
        QVERIFY(app.clean());
    }

private:
    // Among the notices shown (a newer one may cover it).
    static bool shown(GlobalState &state, const QString &text)
    {
        const auto &shown = state.messages()->shownMessages();
        return std::ranges::any_of(shown, [&](const CommonMessage &m) { return m.text == text; });
    }
};

TAVRIX_SCENARIO_MAIN(TestFaultFullHome)
#include "tst_fault_full_home.moc"
