#pragma once

#include "common/config/secure_store.h"

#include <functional>
#include <map>
#include <stdexcept>

// The credential store of tests: secrets in memory, a switch that makes it fail the way a
// locked or missing keychain does, one that makes it hold secrets for the run only (as the
// application's store does without a usable keychain), and a gate that keeps a move waiting
// (a slow keychain) until the gate's task ends.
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
        if (keepGate)
            co_await keepGate();
        co_await write(std::move(key), std::move(secret));
        co_return !runOnly;
    }

    std::map<QString, QString> secrets;
    bool broken = false;
    bool runOnly = false;
    std::function<QCoro::Task<>()> keepGate;

private:
    void failIfBroken() const
    {
        if (broken)
            throw std::runtime_error("the keychain is locked");
    }
};
