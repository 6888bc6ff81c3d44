// Child of the credential store tests: one run of the application's login and start-up, as far
// as the credential store takes part, on the session bus it is given.
//   secret_store_probe login PANEL_URL EMAIL PASSWORD LIMIT_MS
//       the credential store the application takes, the start-up's token read, then a login
//       with remembering on against the panel; waits until the store has the secrets or is
//       set aside
//   secret_store_probe login-late PANEL_URL EMAIL PASSWORD LIMIT_MS
//       the same, then waits (up to 20 s) for the store to take the secrets after all
//   secret_store_probe login-quit PANEL_URL EMAIL PASSWORD LIMIT_MS
//       the same login, and the process quits at once after it
//   secret_store_probe other-account PANEL_URL EMAIL PASSWORD LIMIT_MS
//       the start-up's token read, the session ending as the panel's refusal ends it (the token
//       goes), then a login with remembering on as another account (registered first when the
//       panel does not know it); waits as a login does
//   secret_store_probe logout LIMIT_MS
//       the start-up's token read, then a logout, and the process quits as the application
//       does: waiting for the store's pending work no longer than the quit limit (100 ms)
//   secret_store_probe webdav-quit LIMIT_MS
//       a WebDAV password given, and the process quits at once after it
//   secret_store_probe start LIMIT_MS
//       the credential store the application takes (and what it says the last run could not
//       keep), then the stored token read as the start-up's login check reads it
// Options, before the other arguments:
//   --panel=URL        the panel: a logout ends the session there too (as the account page's
//                      does), and a start confirms the token there ("[Probe] page dashboard"
//                      or "login") and tells what the login page's form is filled with
//   --disk=full        the home's files can grow no further once the start-up read the token
//   --disk=full-at-start   nor from the start on
//   --lock-after-read  the keyring is locked once the start-up read the token (nothing on the
//                      bus can unlock it)
// LIMIT_MS is the store's answer limit. The store's record and the panel's plain keys live in
// $XDG_CONFIG_HOME. It prints "[Probe] ..." lines and the store's log lines.

#include "common/async/detached_task.h"
#include "common/config/preferences_store.h"
#include "controller/app_secure_store.h"
#include "controller/panel_preferences_adapter.h"
#include "ostrel_panel/http/panel_http.h"
#include "ostrel_panel/services/auth_service.h"
#include "ostrel_panel/storage/panel_storage.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <iostream>

namespace {

const QString kOtherEmail = QStringLiteral("second@tavrix.local");
const QString kOtherPassword = QStringLiteral("second-pass");

void say(const QString &line)
{
    std::cout << line.toStdString() << std::endl;
}

struct Options {
    QString panel;
    QString disk = QStringLiteral("room");
    bool lockAfterRead = false;
};

// Files this process writes can grow no further: writes fail as on a full disk.
void fillTheDisk()
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit full{0, RLIM_INFINITY};
    if (setrlimit(RLIMIT_FSIZE, &full) != 0)
        std::exit(70);
    say(QStringLiteral("[Probe] the disk is full"));
}

// Locks the login keyring, as a user (or the screen lock) does.
void lockTheKeyring()
{
    QDBusMessage lock = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"));
    lock << QVariant::fromValue(QList<QDBusObjectPath>{
        QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/collection/login"))});
    const QDBusMessage reply = QDBusConnection::sessionBus().call(lock);
    say(reply.type() == QDBusMessage::ReplyMessage
            ? QStringLiteral("[Probe] the keyring is locked")
            : QStringLiteral("[Probe] cannot lock: ") + reply.errorMessage());
}

QCoro::Task<bool> readToken()
{
    QElapsedTimer clock;
    clock.start();
    const std::optional<QString> token = co_await PanelStorage::instance().getToken();
    const bool found = token && !token->isEmpty();
    say(QStringLiteral("[Probe] token %1 after %2 ms")
            .arg(found ? QStringLiteral("found") : QStringLiteral("none"))
            .arg(clock.elapsed()));
    co_return found;
}

// As the application starts: the login page shows once the stored token has been read. What
// the run is asked to meet (a full disk, a locked keyring) comes then.
QCoro::Task<bool> startUp(Options options)
{
    const bool found = co_await readToken();
    if (options.lockAfterRead)
        lockTheKeyring();
    if (options.disk == QLatin1String("full"))
        fillTheDisk();
    co_return found;
}

QCoro::Task<> settle(std::shared_ptr<AppSecureStore> store)
{
    while (!store->isSettled())
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
    say(QStringLiteral("[Probe] settled, persistent: %1").arg(store->isPersistent()));
}

QCoro::Task<int> logIn(std::shared_ptr<AppSecureStore> store, QStringList arguments, QString action,
                       Options options)
{
    co_await startUp(options);
    PanelStorage &storage = PanelStorage::instance();
    co_await storage.setBaseUrl(arguments.value(0));
    QString email = arguments.value(1);
    QString password = arguments.value(2);
    if (action == QLatin1String("other-account")) {
        // The panel refused the token: it goes, as the panel client takes it away.
        co_await storage.clearToken();
        email = kOtherEmail;
        password = kOtherPassword;
        RegisterRequest account{email, password, password, std::nullopt};
        AuthService registration;
        try {
            co_await registration.registerAccount(std::move(account));
        } catch (const std::exception &) {
            // Known to the panel already.
        }
    }
    QElapsedTimer clock;
    clock.start();
    LoginRequest request{email, password};
    AuthService service;
    co_await service.signIn(std::move(request), true);
    say(QStringLiteral("[Probe] logged in after %1 ms").arg(clock.elapsed()));
    if (action == QLatin1String("login-quit")) {
        say(QStringLiteral("[Probe] quits, settled: %1").arg(store->isSettled()));
        co_return 0;
    }
    co_await settle(store);
    if (action == QLatin1String("login-late") && !store->isPersistent())
        co_await qCoro(store.get(), &AppSecureStore::keptAfterAll, std::chrono::seconds(20));
    co_return 0;
}

QCoro::Task<int> logOut(std::shared_ptr<AppSecureStore> store, Options options)
{
    co_await startUp(options);
    const std::optional<QString> token = co_await PanelStorage::instance().getToken();
    co_await PanelStorage::instance().clearToken();
    say(QStringLiteral("[Probe] logged out"));
    // The account page ends the session at the panel too (without waiting for it; here the
    // probe waits, so that the next start meets what the panel did).
    if (!options.panel.isEmpty() && token)
        co_await AuthService::endSession(PanelHttp::instance(), *token);
    co_await store->settle(std::chrono::milliseconds(100));
    say(QStringLiteral("[Probe] quits, settled: %1").arg(store->isSettled()));
    co_return 0;
}

QCoro::Task<int> giveWebDavPassword(std::shared_ptr<AppSecureStore> store)
{
    co_await store->write(QStringLiteral("dav_password"), QStringLiteral("dav-secret"));
    say(QStringLiteral("[Probe] quits, settled: %1").arg(store->isSettled()));
    co_return 0;
}

// The start-up's login check, and the login page's form where it shows.
QCoro::Task<int> start(Options options)
{
    const bool stored = co_await startUp(options);
    if (options.panel.isEmpty())
        co_return 0;
    bool refused = false;
    if (stored) {
        try {
            co_await AuthService().getUserInfo();
        } catch (const std::exception &) {
            // A refused token is taken away by the panel client; an unreachable panel would
            // leave it, which the tests do not meet.
            refused = true;
        }
    }
    say(QStringLiteral("[Probe] page ") +
        (!stored    ? QStringLiteral("login")
         : !refused ? QStringLiteral("dashboard")
                    : QStringLiteral("login, the panel refused the stored login")));
    PanelStorage &storage = PanelStorage::instance();
    const QString email = (co_await storage.getEmail()).value_or(QStringLiteral("-"));
    QString password = QStringLiteral("-");
    if (co_await storage.getRememberCredentials())
        password = (co_await storage.getPassword()).value_or(QStringLiteral("-"));
    say(QStringLiteral("[Probe] form: %1 %2").arg(email, password));
    co_return 0;
}

void report(AppSecureStore &store)
{
    QObject::connect(&store, &AppSecureStore::heldForThisRunOnly,
                     [](const QString &key) { say(QStringLiteral("[Probe] held: ") + key); });
    QObject::connect(&store, &AppSecureStore::keptAfterAll,
                     [] { say(QStringLiteral("[Probe] kept after all")); });
    QObject::connect(&store, &AppSecureStore::recordNotWritten,
                     [] { say(QStringLiteral("[Probe] record not written")); });
    QObject::connect(&store, &AppSecureStore::logoutNotKept,
                     [] { say(QStringLiteral("[Probe] logout not kept")); });
    QObject::connect(&store, &AppSecureStore::logoutKeptAfterAll,
                     [] { say(QStringLiteral("[Probe] logout kept after all")); });
    if (store.lastRecordUnreadable())
        say(QStringLiteral("[Probe] last record unreadable"));
    if (!store.notKeptLastRun().isEmpty())
        say(QStringLiteral("[Probe] not kept last run: ") + store.notKeptLastRun().join(' '));
    if (store.recordFailure())
        say(QStringLiteral("[Probe] record not written"));
}

QCoro::Task<> run(QStringList arguments, Options options)
{
    const QString action = arguments.takeFirst();
    const std::chrono::milliseconds limit(arguments.takeLast().toInt());
    if (options.disk == QLatin1String("full-at-start"))
        fillTheDisk();
    const QDir config(qEnvironmentVariable("XDG_CONFIG_HOME"));
    const std::shared_ptr<AppSecureStore> store =
        AppSecureStore::forPlatform(config.filePath(QStringLiteral("record.json")), limit);
    report(*store);
    std::unique_ptr<PreferencesStore> preferences =
        PreferencesStore::open(config.filePath(QStringLiteral("preferences.json")));
    PanelStorage &storage = PanelStorage::instance();
    storage.setPreferencesStore(std::make_shared<PanelPreferencesAdapter>(preferences.get()));
    storage.setSecureStore(store);
    if (!options.panel.isEmpty())
        co_await storage.setBaseUrl(options.panel);

    int code = 0;
    try {
        if (action.startsWith(QLatin1String("login")) || action == QLatin1String("other-account"))
            code = co_await logIn(store, arguments, action, options);
        else if (action == QLatin1String("logout"))
            code = co_await logOut(store, options);
        else if (action == QLatin1String("webdav-quit"))
            code = co_await giveWebDavPassword(store);
        else
            code = co_await start(options);
    } catch (const std::exception &error) {
        say(QStringLiteral("[Probe] failed: ") + QString::fromUtf8(error.what()));
        code = 1;
    }
    // The preferences' writes end before the process does (a full disk leaves them undone).
    co_await preferences->flush();
    QCoreApplication::exit(code);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    Options options;
    while (!arguments.isEmpty() && arguments.front().startsWith(QLatin1String("--"))) {
        const QString option = arguments.takeFirst();
        if (option.startsWith(QLatin1String("--panel=")))
            options.panel = option.section(QLatin1Char('='), 1);
        else if (option.startsWith(QLatin1String("--disk=")))
            options.disk = option.section(QLatin1Char('='), 1);
        else if (option == QLatin1String("--lock-after-read"))
            options.lockAfterRead = true;
    }
    const QString action = arguments.value(0);
    const bool login =
        (action == QLatin1String("login") || action == QLatin1String("login-late") ||
         action == QLatin1String("login-quit") || action == QLatin1String("other-account")) &&
        arguments.size() == 5;
    const bool other = (action == QLatin1String("start") || action == QLatin1String("logout") ||
                        action == QLatin1String("webdav-quit")) &&
                       arguments.size() == 2;
    if (!login && !other) {
        std::fprintf(stderr, "usage: secret_store_probe [--panel=URL] [--disk=full|full-at-start] "
                             "[--lock-after-read] login|login-late|login-quit|other-account "
                             "PANEL_URL EMAIL PASSWORD LIMIT_MS | logout|webdav-quit|start "
                             "LIMIT_MS\n");
        return 64;
    }
    QTimer::singleShot(0, &app, [arguments, options] { startDetached(run(arguments, options)); });
    return QCoreApplication::exec();
}
