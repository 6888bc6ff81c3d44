#pragma once

#include "ostrel_panel/utils/panel_record.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One invitation code of the user.
struct InviteCode {
    QString code;
    // Visits of the invitation link.
    std::optional<qint64> pv;

    bool operator==(const InviteCode &) const = default;
    QString toString() const;
};

TAVRIX_PANEL_RECORD_JSON(InviteCode, inviteCodeFromJson);
