#pragma once

#include "models/metadata.h"
#include "models/record/record_header.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// One connection or request record of the core.
struct TrackerInfo {
    QString id;
    std::int64_t upload = 0;
    std::int64_t download = 0;
    QDateTime start;
    Metadata metadata;
    QStringList chains;
    QString rule;
    QString rulePayload;
    std::optional<std::int64_t> downloadSpeed;
    std::optional<std::int64_t> uploadSpeed;

    // The process name, with "(uid)" when the uid is not 0.
    QString progressText() const;
    // "network://host/destinationIP:port", leaving out an empty host or destination IP.
    QString desc() const;

    bool operator==(const TrackerInfo &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(TrackerInfo);
