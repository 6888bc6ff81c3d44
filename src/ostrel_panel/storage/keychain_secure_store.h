#pragma once

#include "ostrel_panel/storage/panel_secure_store.h"

// The secure store of the desktop: the user's keychain (macOS) or secret service (Linux)
// through QtKeychain. There is no plain-file fallback: when no keychain is available the
// operations fail.
//
// An operation lasts as long as the keychain takes, an unlock prompt included: it has no time
// limit of its own, since a job of the keychain must not go away while the keychain may still
// answer it. Callers that cannot wait put their own limit around it.
class KeychainSecureStore : public PanelSecureStore {
public:
    explicit KeychainSecureStore(QString service = QStringLiteral("Tavrix"));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString secret) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_service;
};
