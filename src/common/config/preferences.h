#pragma once

#include "common/config/preferences_store.h"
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
// The store is opened when this object is made. When it cannot be opened the failure is
// logged, isInit() is false and every operation does nothing (reads give nothing, saves
// give false); the application then offers to delete the store's file.
class Preferences {
public:
    static constexpr const char *kConfigKey = "config";
    static constexpr const char *kClashConfigKey = "clash_config";

    // `appDefaults` gives the application's current defaults for the mixed port and the
    // keep-alive interval at each read (currentAppDefaults() when not given).
    explicit Preferences(const QString &filePath,
                         std::function<AppDefaults()> appDefaults = nullptr);
    ~Preferences();

    Preferences(const Preferences &) = delete;
    Preferences &operator=(const Preferences &) = delete;

    bool isInit() const { return m_store != nullptr; }
    // The store handle for the other keys; null when the store could not be opened.
    PreferencesStore *store() const { return m_store.get(); }
    QString filePath() const { return m_filePath; }

    // Stores the configuration's JSON text; false when the store is unavailable or the
    // file could not be written.
    QCoro::Task<bool> saveConfig(const Config &config);

    // The stored configuration, brought up to date from older forms; nothing when none is
    // stored. Stored text that cannot be read is not lost: it is copied beside the store
    // (see keptCopyPath), the failure is logged and nothing is returned, so the caller
    // starts from the defaults.
    std::optional<Config> getConfig();

    // The older stored overrides, read with the application defaults; nothing when absent.
    // Unreadable text is copied beside the store, logged and removed from it.
    std::optional<ClashConfig> getClashConfig();

    QCoro::Task<bool> clearClashConfig();
    QCoro::Task<bool> clearPreferences();

    // The carry-over of the older overrides: when "clash_config" holds a readable value,
    // returns `config` with it as `patchClashConfig`, removes the key and saves the result;
    // otherwise returns `config` unchanged and writes nothing. Waits for both writes.
    QCoro::Task<Config> migrateOldData(Config config);

    // Where the unreadable text of `key` is kept: beside the store, named after the store,
    // the key and the time of the failure.
    static QString keptCopyPath(const QString &storePath, const QString &key);

private:
    std::optional<Json> readStoredObject(const char *key);
    void keepUnreadable(const char *key, const Json &stored, const std::exception &error,
                        const char *outcome);
    AppDefaults appDefaults() const;

    QString m_filePath;
    std::function<AppDefaults()> m_appDefaults;
    std::unique_ptr<PreferencesStore> m_store;
};
