/*
 * Holds one node as read from the panel; by default it is offline and has no tags.
 */
#pragma once

#include "ostrel_panel/utils/panel_record.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One node of the panel's status list.
struct ServerNode {
    QStringList tags;
    // The same 1 that the reader gives for an unreadable rate.
    double rate = 1.0;
    QString name;
    bool isOnline = false;
    std::optional<qint64> lastCheckAt;

    bool operator==(const ServerNode &) const = default;
    QString toString() const;
};

TAVRIX_PANEL_RECORD_JSON(ServerNode, serverNodeFromJson);
