#include "ostrel_panel/storage/memory_secure_store.h"

QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key)
{
    const auto found = m_secrets.find(key);
    if (found == m_secrets.end())
        co_return std::nullopt;
    // A copy: QCoro would move the stored value out of an lvalue.
    co_return QString(found->second);
}

QCoro::Task<> MemorySecureStore::write(QString key, QString secret)
{
    m_secrets[key] = std::move(secret);
    co_return;
}

QCoro::Task<> MemorySecureStore::remove(QString key)
{
    m_secrets.erase(key);
    co_return;
}
