/*
 * Reads a support ticket and its messages through a field table and picks the time to show for it.
 */
#include "ostrel_panel/models/ticket.h"

#include "ostrel_panel/utils/panel_format.h"
#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/panel_rules.h"

using namespace panel_rules;

QString Ticket::updatedAtDisplay() const
{
    // The test is whether a time is present, not its value, so an update time of 0 still wins over
    // the creation time.
    if (const auto time = updatedAt ? updatedAt : createdAt)
        return formatPanelDateTime(*time);
    return QStringLiteral("—");
}

// The list sits under the singular key "message"; inside each TicketMessage the same key holds the
// text.
constexpr record::Field kTicketFields[] = {
    TAVRIX_FIELD(Ticket, messages, "message", RecordList<true>),
    TAVRIX_FIELD(Ticket, id, "id", Int),
    record::check<qint64, Int>("user_id"),
    TAVRIX_FIELD(Ticket, subject, "subject", Text),
    TAVRIX_FIELD(Ticket, level, "level", Int),
    TAVRIX_FIELD(Ticket, status, "status", Int),
    record::check<qint64, Int>("reply_status"),
    TAVRIX_FIELD(Ticket, createdAt, "created_at", Int),
    TAVRIX_FIELD(Ticket, updatedAt, "updated_at", Int),
};
constexpr record::Table kTicketTable{"Ticket", kTicketFields, panel_rules::tableNotObject,
                                     "ticket"};

TAVRIX_PANEL_RECORD(Ticket, kTicketTable, ticketFromJson)
