#pragma once

#include "ostrel_panel/utils/panel_record.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The logged-in panel user, from "data" of "/user/info". Money in cents.
struct User {
    QString email;
    qint64 balance = 0;
    std::optional<qint64> autoRenewal;
    std::optional<qint64> remindExpire;
    std::optional<qint64> remindTraffic;
    std::optional<QString> nickname;
    std::optional<QString> username;

    // The nickname, else the username, else the e-mail up to its first "@".
    QString displayName() const;

    bool operator==(const User &) const = default;
    QString toString() const;
};

TAVRIX_PANEL_RECORD_JSON(User, userFromJson);
