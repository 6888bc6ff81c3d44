#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// One rebate record of the invitation programme. Amounts in cents.
struct InviteDetail {
    QString tradeNo;
    qint64 getAmount = 0;
    std::optional<qint64> createdAt;

    bool operator==(const InviteDetail &) const = default;
    QString toString() const;
};

InviteDetail inviteDetailFromJson(const nlohmann::ordered_json &json);
