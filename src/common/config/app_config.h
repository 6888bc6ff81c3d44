#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The built-in defaults the application ships in "assets/app_config.json": candidate panel
// API addresses, remote-configuration sources, name, logo, website and two defaults of the
// core configuration. Loaded once at start-up and fixed afterwards.
struct AppConfig {
    QStringList apiBaseUrls;
    QString appName = QStringLiteral("App");
    QString appLogoAsset = QStringLiteral("assets/images/icon.png");
    QString websiteUrl;
    QStringList remoteConfigUrls;
    int defaultMixedPort = 7888;
    int defaultKeepAliveInterval = 30;

    static inline const QString assetPath = QStringLiteral(":/assets/app_config.json");

    // Reads the asset object. Throws std::invalid_argument when it is not an object or when
    // "appName", "appLogoAsset" or "websiteUrl" holds something other than text.
    static AppConfig fromJson(const nlohmann::ordered_json &json);

    // Reads the asset file (the compiled-in one by default) and sets the instance. Throws when
    // the file is missing or unreadable as above.
    static void load(const QString &path = assetPath);

    // Empty until load() ran.
    static const std::optional<AppConfig> &instance();
    static void setInstance(std::optional<AppConfig> config);

    // "<appName>_<yyyy-MM-dd>.log" with the name of the loaded instance ("App" before one is
    // loaded): the file name offered for exported logs.
    static QString logFile(const QDate &today = QDate::currentDate());

    bool operator==(const AppConfig &) const = default;
    QString toString() const;
};
