#pragma once

#include "ostrel_panel/storage/panel_secure_store.h"

#include <chrono>

// The secure store of the desktop: the user's keychain (macOS) or secret service (Linux)
// through QtKeychain. There is no plain-file fallback: when no keychain is available the
// operations fail.
class KeychainSecureStore : public PanelSecureStore {
public:
    // The limit covers the keychain asking the user to unlock it.
    explicit KeychainSecureStore(QString service = QStringLiteral("Tavrix"),
                                 std::chrono::milliseconds limit = std::chrono::seconds(120));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString secret) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_service;
    std::chrono::milliseconds m_limit;
};
