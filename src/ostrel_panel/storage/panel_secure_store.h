#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// The platform's secure credential store, one secret per key.
class PanelSecureStore {
public:
    virtual ~PanelSecureStore() = default;

    // Nothing when no secret is stored under the key.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // Creates or replaces the secret.
    virtual QCoro::Task<> write(QString key, QString secret) = 0;
    // Removing a key that holds nothing is no failure.
    virtual QCoro::Task<> remove(QString key) = 0;
    // Writes the secret and tells whether it is stored where the next run finds it. A store
    // that holds it for this run only says false, and tells nobody else: the caller keeps the
    // copy it moves from.
    virtual QCoro::Task<bool> keep(QString key, QString secret)
    {
        co_await write(std::move(key), std::move(secret));
        co_return true;
    }
};
