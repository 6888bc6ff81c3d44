#pragma once

#include "ostrel_panel/storage/panel_preferences_store.h"
#include "ostrel_panel/storage/panel_secure_store.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

// What the panel client remembers between runs: the API address, the e-mail and the
// remember switch in the preferences store; the token and the remembered password in the
// secure credential store. Every operation opens the stores afresh and fails when a
// store cannot be read.
class PanelStorage {
public:
    static constexpr const char *kBaseUrlKey = "ostrel_panel_base_url";
    static constexpr const char *kTokenKey = "ostrel_panel_token";
    static constexpr const char *kEmailKey = "ostrel_panel_email";
    static constexpr const char *kPasswordKey = "ostrel_panel_password";
    static constexpr const char *kRememberKey = "ostrel_panel_remember_credentials";

    static PanelStorage &instance();

    // The application installs its stores at start-up; until then values and secrets are
    // kept in memory (nothing of the desktop's keychain is touched by a program that does not
    // install one).
    void setPreferencesStore(std::shared_ptr<PanelPreferencesStore> store);
    void setSecureStore(std::shared_ptr<PanelSecureStore> store);

    QCoro::Task<std::optional<QString>> getBaseUrl();
    // Trims the address and drops one trailing "/"; an empty result is stored too.
    QCoro::Task<> setBaseUrl(QString address);

    // Nothing when none is stored, or when the secure store cannot be read (logged).
    QCoro::Task<std::optional<QString>> getToken();
    QCoro::Task<> setToken(QString token);
    QCoro::Task<> clearToken();

    QCoro::Task<std::optional<QString>> getEmail();
    QCoro::Task<> setEmail(QString email);

    QCoro::Task<std::optional<QString>> getPassword();
    QCoro::Task<> setPassword(QString password);
    QCoro::Task<> clearPassword();

    QCoro::Task<bool> getRememberCredentials();
    QCoro::Task<> setRememberCredentials(bool remember);

    // E-mail, then the switch, then the password stored (remember on) or removed. A password
    // remembered for another e-mail goes first; a new one is stored only beside its e-mail.
    QCoro::Task<> saveCredentials(QString email, QString password, bool remember);
    // Switch off and password removed; the e-mail stays.
    QCoro::Task<> clearSavedCredentials();

    // Moves the token and the password an earlier version kept in the plain preferences into
    // the secure store; each plain copy goes once the secure store keeps it across runs. Until
    // then the reads above still find it there. Started once at start-up, awaited by nobody.
    QCoro::Task<> movePlainSecrets();

    static QString normalizeBaseUrl(const QString &address);

private:
    PanelStorage();

    QCoro::Task<std::optional<QString>> readText(QString key);
    // Whether the e-mail is where the next run reads it.
    QCoro::Task<bool> storeEmail(QString email);
    QCoro::Task<std::optional<QString>> readSecret(QString key);
    QCoro::Task<> movePlainSecret(QString key);
    QCoro::Task<> writeSecret(QString key, QString secret);
    QCoro::Task<> removeSecret(QString key);

    std::shared_ptr<PanelPreferencesStore> m_preferences;
    std::shared_ptr<PanelSecureStore> m_secure;
};
