#pragma once

#include "ostrel_panel/utils/panel_record.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One rebate record of the invitation programme. Amounts in cents.
struct InviteDetail {
    QString tradeNo;
    qint64 getAmount = 0;
    std::optional<qint64> createdAt;

    bool operator==(const InviteDetail &) const = default;
    QString toString() const;
};

TAVRIX_PANEL_RECORD_JSON(InviteDetail, inviteDetailFromJson);
