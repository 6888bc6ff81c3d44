/*
 * Holds the site settings twice over: as members for the keys the program names, and as the
 * complete object in data.
 */
#pragma once

#include "ostrel_panel/utils/panel_record.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

// The panel's public site settings, from "data" of "/guest/comm/config".
struct SystemConfig {
    std::optional<QString> logo;
    // Kept as the integer the panel sends, not as a bool.
    qint64 isEmailVerify = 0;
    QStringList emailWhitelistSuffix;
    std::optional<QString> siteName;
    std::optional<QString> siteDescription;
    std::optional<QString> appName;
    std::optional<QString> appDescription;
    std::optional<QString> customHtml;
    std::optional<QString> inviteLink;
    // The whole "data" object as received.
    nlohmann::ordered_json data = nlohmann::ordered_json::object();

    // Compares data too, so two settings that differ only in a key without a member are unequal.
    bool operator==(const SystemConfig &) const = default;
    QString toString() const;
};

TAVRIX_PANEL_RECORD_JSON(SystemConfig, systemConfigFromJson);
