#pragma once

#include "common/config/secure_store.h"
#include "ostrel_panel/storage/panel_secure_store.h"

#include <memory>

// The one credential store of the process, for the application's own secrets and the
// panel's: the platform keychain where its service answers or can be started. Where none can
// (no session bus, as in headless runs, or a bus without a secret service), secrets are kept
// in memory for this run only and are never written anywhere in the clear: the user logs in
// again at the next start.
class AppSecureStore : public SecureStore, public PanelSecureStore {
public:
    // The platform keychain, or the in-memory store when the platform offers none.
    static std::shared_ptr<AppSecureStore> forPlatform();
    static bool keychainServiceReachable();

    explicit AppSecureStore(std::unique_ptr<PanelSecureStore> backend, bool persistent);

    bool isPersistent() const { return m_persistent; }

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString secret) override;
    QCoro::Task<> remove(QString key) override;

private:
    std::unique_ptr<PanelSecureStore> m_backend;
    bool m_persistent;
};
