#include "controller/app_secure_store.h"

#include "common/base/common_print.h"
#include "common/platform/session_bus.h"
#include "ostrel_panel/storage/keychain_secure_store.h"
#include "ostrel_panel/storage/memory_secure_store.h"

#include <QStringList>
#include <QtGlobal>

#include <algorithm>

bool AppSecureStore::keychainServiceReachable()
{
#if defined(Q_OS_MACOS)
    return true;
#else
    // The secret service (or KWallet) on the session bus, running or startable by the bus: a
    // bus without one fails every read, and the login with it.
    static const QStringList kServices{QStringLiteral("org.freedesktop.secrets"),
                                       QStringLiteral("org.kde.kwalletd6"),
                                       QStringLiteral("org.kde.kwalletd5")};
    return std::ranges::any_of(kServices, &SessionBus::offers);
#endif
}

std::shared_ptr<AppSecureStore> AppSecureStore::forPlatform()
{
    if (keychainServiceReachable())
        return std::make_shared<AppSecureStore>(std::make_unique<KeychainSecureStore>(), true);
    CommonPrint::log(QStringLiteral("[SecureStore] no secret service on the session bus: secrets "
                                    "are kept for this run only"));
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
