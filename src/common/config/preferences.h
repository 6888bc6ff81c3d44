#pragma once

#include "common/config/preferences_store.h"
#include "common/config/secure_store.h"
#include "models/app_defaults.h"
#include "models/clash_config.h"
#include "models/config.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

// The application's preferences: the whole configuration under "config", the older
// core-configuration overrides under "clash_config", and the store through which the
// owners of other keys read and write them.
//
// The WebDAV password of the configuration is kept in the secure credential store under
// "dav_password", never in the stored configuration. A password that an older stored form
// holds in clear is moved into the credential store when it is read, and leaves the stored
// configuration only once that store keeps it across runs: until then every save keeps the
// plain copy as it was.
//
// The store is opened when this object is made. When it cannot be opened the failure is
// logged, isInit() is false and every operation does nothing (reads give nothing, saves
// give false); the application then offers to delete the store's file.
class Preferences {
public:
    static constexpr const char *kConfigKey = "config";
    static constexpr const char *kClashConfigKey = "clash_config";
    static constexpr const char *kDavPasswordKey = "dav_password";

    // `secrets` keeps the WebDAV password. `appDefaults` gives the application's current
    // defaults for the mixed port and the keep-alive interval at each read
    // (currentAppDefaults() when not given).
    Preferences(const QString &filePath, std::shared_ptr<SecureStore> secrets,
                std::function<AppDefaults()> appDefaults = nullptr);
    ~Preferences();

    Preferences(const Preferences &) = delete;
    Preferences &operator=(const Preferences &) = delete;

    bool isInit() const { return m_store != nullptr; }
    // The store handle for the other keys; null when the store could not be opened.
    PreferencesStore *store() const { return m_store.get(); }
    QString filePath() const { return m_filePath; }

    // Stores the configuration's JSON text and keeps its WebDAV password in the credential
    // store (a configuration without one removes it). False when the store is unavailable,
    // the file could not be written or the credential store failed (logged; the rest of
    // the configuration is stored all the same).
    QCoro::Task<bool> saveConfig(Config config);

    // The stored configuration, brought up to date from older forms, with the WebDAV
    // password from the credential store (or the plain copy of an older form, which moves to
    // the credential store in the background); nothing when none is stored. Stored text that
    // cannot be read is not lost: it is copied beside the store (see keptCopyPath), the
    // failure is logged and nothing is returned, so the caller starts from the defaults. A
    // credential store that cannot be read is logged and leaves the password empty (and a
    // later save leaves the stored one alone).
    QCoro::Task<std::optional<Config>> getConfig();

    // The older stored overrides, read with the application defaults; nothing when absent.
    // Unreadable text is copied beside the store, logged and removed from it.
    std::optional<ClashConfig> getClashConfig();

    QCoro::Task<bool> clearClashConfig();
    // Removes every key of the store and the WebDAV password.
    QCoro::Task<bool> clearPreferences();

    // The carry-over of the older overrides: when "clash_config" holds a readable value,
    // returns `config` with it as `patchClashConfig`, removes the key and saves the result;
    // otherwise returns `config` unchanged and writes nothing. Waits for both writes.
    QCoro::Task<Config> migrateOldData(Config config);

    // Where the unreadable text of `key` is kept: beside the store, named after the store,
    // the key and the time of the failure.
    static QString keptCopyPath(const QString &storePath, const QString &key);

    // The language the settings stored at `filePath` chose, read without writing anything;
    // nothing when none was chosen or the file cannot be read.
    static std::optional<QString> storedLocale(const QString &filePath);

private:
    std::optional<Config> readStoredConfig(bool *clearPassword);
    // Brings the credential store to `password` ("" for none), skipping what it is known
    // to hold already; a failure is logged and gives false.
    QCoro::Task<bool> keepDavPassword(QString password);
    QCoro::Task<bool> storeDavPassword(QString password);
    // Gives the plain password of an older stored form to the credential store and, once that
    // keeps it across runs, takes it out of the stored configuration.
    QCoro::Task<> moveDavPassword(QString password);
    QCoro::Task<bool> dropPlainPassword(QString password);
    // The configuration's stored text, with the plain password copy while there is one.
    std::string storedText(const Config &config);
    void keepUnreadable(const char *key, const Json &stored, const std::exception &error,
                        const char *outcome);
    AppDefaults appDefaults() const;

    QString m_filePath;
    std::shared_ptr<SecureStore> m_secrets;
    std::function<AppDefaults()> m_appDefaults;
    std::unique_ptr<PreferencesStore> m_store;
    // The password the credential store holds ("" for none), once known: read, written or
    // removed by this object. Unknown, a save never removes it.
    std::optional<QString> m_keptPassword;
    // The password an older stored form holds in clear, while the credential store does not
    // keep it across runs yet.
    std::optional<QString> m_plainPassword;
    // Held by this object alone: a move that ends after it has gone finds it expired.
    std::shared_ptr<Preferences *> m_self;
};
