#pragma once

#include "common/config/secure_store.h"

#include <map>
#include <stdexcept>

// The credential store of tests: secrets in memory, a switch that makes it fail the way a
// locked or missing keychain does, and one that makes it hold secrets for the run only (as the
// application's store does without a usable keychain).
class FakeSecureStore : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        failIfBroken();
        const auto it = secrets.find(key);
        co_return it == secrets.end() ? std::nullopt : std::optional<QString>(it->second);
    }
    QCoro::Task<> write(QString key, QString secret) override
    {
        failIfBroken();
        secrets[key] = secret;
        co_return;
    }
    QCoro::Task<> remove(QString key) override
    {
        failIfBroken();
        secrets.erase(key);
        co_return;
    }

    QCoro::Task<bool> keep(QString key, QString secret) override
    {
        co_await write(std::move(key), std::move(secret));
        co_return !runOnly;
    }

    std::map<QString, QString> secrets;
    bool broken = false;
    bool runOnly = false;

private:
    void failIfBroken() const
    {
        if (broken)
            throw std::runtime_error("the keychain is locked");
    }
};
