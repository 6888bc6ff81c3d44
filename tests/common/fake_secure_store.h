#pragma once

#include "common/config/secure_store.h"

#include <map>
#include <stdexcept>

// The credential store of tests: secrets in memory, and a switch that makes it fail the way
// a locked or missing keychain does.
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

    std::map<QString, QString> secrets;
    bool broken = false;

private:
    void failIfBroken() const
    {
        if (broken)
            throw std::runtime_error("the keychain is locked");
    }
};
