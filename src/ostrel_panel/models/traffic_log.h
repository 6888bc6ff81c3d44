#pragma once

#include "ostrel_panel/utils/panel_record.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One day of the user's traffic, in bytes, with the node's rate multiplier.
struct TrafficLog {
    qint64 u = 0;
    qint64 d = 0;
    qint64 recordAt = 0;
    std::optional<QString> serverRate;

    // The server rate when it is a finite number, else 1.
    double rateMultiplier() const;
    // The multiplier with two decimals and " ×".
    QString rateDisplay() const;
    // (u + d) times the multiplier, rounded half away from zero.
    qint64 chargedTotalBytes() const;
    QString chargedTotalDisplay() const;
    QString uploadDisplay() const;
    QString downloadDisplay() const;
    QDateTime recordDate() const;

    bool operator==(const TrafficLog &) const = default;
    QString toString() const;
};

TAVRIX_PANEL_RECORD_JSON(TrafficLog, trafficLogFromJson);
