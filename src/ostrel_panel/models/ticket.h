#pragma once

#include "ostrel_panel/models/ticket_message.h"
#include "ostrel_panel/utils/panel_record.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

// One support ticket with its messages.
struct Ticket {
    std::vector<TicketMessage> messages;
    qint64 id = 0;
    QString subject;
    qint64 level = 0;
    // 0 while the ticket is open.
    qint64 status = 0;
    std::optional<qint64> createdAt;
    std::optional<qint64> updatedAt;

    // The update time, else the creation time, as "yyyy-MM-dd HH:mm"; "—" without either.
    QString updatedAtDisplay() const;

    bool operator==(const Ticket &) const = default;
    QString toString() const;
};

TAVRIX_PANEL_RECORD_JSON(Ticket, ticketFromJson);
