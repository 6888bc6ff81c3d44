#pragma once

#include "ostrel_panel/models/invite_code.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <vector>

// The user's invitation summary. Commission in cents, the rate in percent.
struct InviteOverview {
    std::vector<InviteCode> codes;
    qint64 inviteCount = 0;
    qint64 totalCommission = 0;
    qint64 pendingCommission = 0;
    qint64 commissionRate = 0;
    qint64 commissionBalance = 0;

    bool operator==(const InviteOverview &) const = default;
    QString toString() const;
};

InviteOverview inviteOverviewFromJson(const nlohmann::ordered_json &json);
