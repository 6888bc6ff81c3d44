#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// One invitation code of the user.
struct InviteCode {
    QString code;
    // Visits of the invitation link.
    std::optional<qint64> pv;

    bool operator==(const InviteCode &) const = default;
    QString toString() const;
};

InviteCode inviteCodeFromJson(const nlohmann::ordered_json &json);
