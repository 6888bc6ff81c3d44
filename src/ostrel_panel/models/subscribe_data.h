#pragma once

#include "ostrel_panel/models/plan.h"
#include "ostrel_panel/utils/panel_record.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The user's current subscription, from "data" of "/user/getSubscribe". Traffic in
// bytes, times in Unix seconds.
struct SubscribeData {
    std::optional<qint64> expiredAt;
    qint64 u = 0;
    qint64 d = 0;
    std::optional<qint64> transferEnable;
    std::optional<Plan> plan;
    // The subscription download address; it carries the user's credentials.
    std::optional<QString> subscribeUrl;
    std::optional<qint64> resetDay;

    static QString formatBytes(qint64 bytes);

    QString totalDisplay() const;
    QString usedDisplay() const;
    std::optional<QDateTime> expiredDate() const;
    bool isExpired(const QDateTime &now = QDateTime::currentDateTime()) const;
    // Used share of the quota as a fraction (above 1 when over); 0 without a quota.
    double usagePercent() const;

    bool operator==(const SubscribeData &) const = default;
    QString toString() const;
};

TAVRIX_PANEL_RECORD_JSON(SubscribeData, subscribeDataFromJson);
