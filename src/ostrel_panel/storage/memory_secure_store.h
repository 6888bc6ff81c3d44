/*
 * Holds secrets in a map behind the asynchronous store interface, with direct access to the map
 * beside it. keep() is inherited, so it answers true once write() has finished.
 */
#pragma once

#include "ostrel_panel/storage/panel_secure_store.h"

#include <map>

// The secure store of tests: secrets kept in memory.
class MemorySecureStore : public PanelSecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString secret) override;
    QCoro::Task<> remove(QString key) override;

    const std::map<QString, QString> &secrets() const { return m_secrets; }
    void put(const QString &key, const QString &secret) { m_secrets[key] = secret; }

private:
    std::map<QString, QString> m_secrets;
};
