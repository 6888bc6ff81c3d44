#include "controller/app_secure_store.h"

#include "common/base/common_print.h"
#include "ostrel_panel/storage/keychain_secure_store.h"
#include "ostrel_panel/storage/memory_secure_store.h"

#include <QFileInfo>
#include <QtGlobal>

#include <unistd.h>

bool AppSecureStore::keychainServiceReachable()
{
#if defined(Q_OS_MACOS)
    return true;
#else
    // The secret service and KWallet are reached over the session bus.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtimeDir =
        qEnvironmentVariable("XDG_RUNTIME_DIR", QStringLiteral("/run/user/%1").arg(::getuid()));
    return QFileInfo::exists(runtimeDir + QStringLiteral("/bus"));
#endif
}

std::shared_ptr<AppSecureStore> AppSecureStore::forPlatform()
{
    if (keychainServiceReachable())
        return std::make_shared<AppSecureStore>(std::make_unique<KeychainSecureStore>(), true);
    CommonPrint::log(QStringLiteral("[SecureStore] no keychain service: secrets are kept for "
                                    "this run only"));
    return std::make_shared<AppSecureStore>(std::make_unique<MemorySecureStore>(), false);
}

AppSecureStore::AppSecureStore(std::unique_ptr<PanelSecureStore> backend, bool persistent)
    : m_backend(std::move(backend))
    , m_persistent(persistent)
{
}

QCoro::Task<std::optional<QString>> AppSecureStore::read(QString key)
{
    std::optional<QString> secret = co_await m_backend->read(std::move(key));
    co_return secret;
}

QCoro::Task<> AppSecureStore::write(QString key, QString secret)
{
    co_await m_backend->write(std::move(key), std::move(secret));
}

QCoro::Task<> AppSecureStore::remove(QString key)
{
    co_await m_backend->remove(std::move(key));
}
