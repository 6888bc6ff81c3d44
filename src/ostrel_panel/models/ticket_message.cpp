/*
 * Reads one message of a support ticket through a field table, which keeps the text, the time and
 * who wrote it.
 */
#include "ostrel_panel/models/ticket_message.h"

#include "ostrel_panel/utils/panel_format.h"
#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/panel_rules.h"

using namespace panel_rules;

QString TicketMessage::createdAtDisplay() const
{
    // A stored time of 0 is still formatted; only a missing one gives the null string, where
    // Ticket::updatedAtDisplay() gives a dash.
    return createdAt ? formatPanelDateTime(*createdAt) : QString();
}

// The ids and the update time are checked but have no member.
constexpr record::Field kTicketMessageFields[] = {
    record::check<qint64, Int>("id"),
    record::check<qint64, Int>("user_id"),
    record::check<qint64, Int>("ticket_id"),
    TAVRIX_FIELD(TicketMessage, message, "message", Text),
    TAVRIX_FIELD(TicketMessage, createdAt, "created_at", Int),
    record::check<qint64, Int>("updated_at"),
    TAVRIX_FIELD(TicketMessage, isMe, "is_me", Flag),
};
constexpr record::Table kTicketMessageTable{"TicketMessage", kTicketMessageFields,
                                            panel_rules::tableNotObject, "ticket message"};

TAVRIX_PANEL_RECORD(TicketMessage, kTicketMessageTable, ticketMessageFromJson)
