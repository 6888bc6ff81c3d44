#pragma once

#include "ostrel_panel/models/invite_code.h"
#include "ostrel_panel/utils/panel_record.h"

#include <QString>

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

TAVRIX_PANEL_RECORD_JSON(InviteOverview, inviteOverviewFromJson);
