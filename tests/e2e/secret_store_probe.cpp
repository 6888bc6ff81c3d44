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
//   secret_store_probe logout LIMIT_MS
//       the start-up's token read, then a logout, and the process quits as the application
//       does: waiting for the store's pending work no longer than the quit limit (100 ms)
//   secret_store_probe webdav-quit LIMIT_MS
//       a WebDAV password given, and the process quits at once after it
//   secret_store_probe start LIMIT_MS
//       the credential store the application takes (and what it says the last run could not
//       keep), then the stored token read as the start-up's login check reads it
// LIMIT_MS is the store's answer limit. The store's record lives in $XDG_CONFIG_HOME. It
// prints "[Probe] ..." lines and the store's log lines.

#include "common/async/detached_task.h"
#include "controller/app_secure_store.h"
#include "ostrel_panel/services/auth_service.h"
#include "ostrel_panel/storage/memory_preferences_store.h"
#include "ostrel_panel/storage/panel_storage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>

#include <cstdio>
#include <iostream>

namespace {

void say(const QString &line)
{
    std::cout << line.toStdString() << std::endl;
}

QCoro::Task<int> readToken()
{
    QElapsedTimer clock;
    clock.start();
    const std::optional<QString> token = co_await PanelStorage::instance().getToken();
    say(QStringLiteral("[Probe] token %1 after %2 ms")
            .arg(token && !token->isEmpty() ? QStringLiteral("found") : QStringLiteral("none"))
            .arg(clock.elapsed()));
    co_return 0;
}

QCoro::Task<int> logIn(std::shared_ptr<AppSecureStore> store, QStringList arguments, QString action)
{
    // As the application starts: the login page shows once the stored token has been read.
    co_await readToken();
    PanelStorage &storage = PanelStorage::instance();
    co_await storage.setBaseUrl(arguments.value(0));
    QElapsedTimer clock;
    clock.start();
    LoginRequest request{arguments.value(1), arguments.value(2)};
    AuthService service;
    co_await service.signIn(std::move(request), true);
    say(QStringLiteral("[Probe] logged in after %1 ms").arg(clock.elapsed()));
    if (action == QLatin1String("login-quit")) {
        say(QStringLiteral("[Probe] quits, settled: %1").arg(store->isSettled()));
        co_return 0;
    }
    while (!store->isSettled())
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
    say(QStringLiteral("[Probe] settled, persistent: %1").arg(store->isPersistent()));
    if (action == QLatin1String("login-late") && !store->isPersistent())
        co_await qCoro(store.get(), &AppSecureStore::keptAfterAll, std::chrono::seconds(20));
    co_return 0;
}

QCoro::Task<int> logOut(std::shared_ptr<AppSecureStore> store)
{
    co_await readToken();
    co_await PanelStorage::instance().clearToken();
    say(QStringLiteral("[Probe] logged out"));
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

QCoro::Task<> run(QStringList arguments)
{
    const QString action = arguments.takeFirst();
    const std::chrono::milliseconds limit(arguments.takeLast().toInt());
    const std::shared_ptr<AppSecureStore> store = AppSecureStore::forPlatform(
        QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("record.json")),
        limit);
    QObject::connect(store.get(), &AppSecureStore::heldForThisRunOnly,
                     [](const QString &key) { say(QStringLiteral("[Probe] held: ") + key); });
    QObject::connect(store.get(), &AppSecureStore::keptAfterAll,
                     [] { say(QStringLiteral("[Probe] kept after all")); });
    if (store->lastRecordUnreadable())
        say(QStringLiteral("[Probe] last record unreadable"));
    if (!store->notKeptLastRun().isEmpty())
        say(QStringLiteral("[Probe] not kept last run: ") + store->notKeptLastRun().join(' '));
    PanelStorage::instance().setPreferencesStore(std::make_shared<MemoryPreferencesStore>());
    PanelStorage::instance().setSecureStore(store);

    int code = 0;
    try {
        if (action.startsWith(QLatin1String("login")))
            code = co_await logIn(store, arguments, action);
        else if (action == QLatin1String("logout"))
            code = co_await logOut(store);
        else if (action == QLatin1String("webdav-quit"))
            code = co_await giveWebDavPassword(store);
        else
            code = co_await readToken();
    } catch (const std::exception &error) {
        say(QStringLiteral("[Probe] failed: ") + QString::fromUtf8(error.what()));
        code = 1;
    }
    QCoreApplication::exit(code);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString action = arguments.value(0);
    const bool login = (action == QLatin1String("login") || action == QLatin1String("login-late") ||
                        action == QLatin1String("login-quit")) &&
                       arguments.size() == 5;
    const bool other = (action == QLatin1String("start") || action == QLatin1String("logout") ||
                        action == QLatin1String("webdav-quit")) &&
                       arguments.size() == 2;
    if (!login && !other) {
        std::fprintf(stderr, "usage: secret_store_probe login|login-late|login-quit PANEL_URL "
                             "EMAIL PASSWORD LIMIT_MS | logout|webdav-quit|start LIMIT_MS\n");
        return 64;
    }
    QTimer::singleShot(0, &app, [arguments] { startDetached(run(arguments)); });
    return QCoreApplication::exec();
}
