#pragma once

#include "ostrel_panel/utils/panel_record.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One message of a support ticket.
struct TicketMessage {
    QString message;
    std::optional<qint64> createdAt;
    // Written by the user, not by support.
    bool isMe = false;

    // "yyyy-MM-dd HH:mm" in local time, or the empty text without a time.
    QString createdAtDisplay() const;

    bool operator==(const TicketMessage &) const = default;
    QString toString() const;
};

TAVRIX_PANEL_RECORD_JSON(TicketMessage, ticketMessageFromJson);
