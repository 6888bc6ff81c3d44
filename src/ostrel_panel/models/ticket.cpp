#include "ostrel_panel/models/ticket.h"

#include "ostrel_panel/utils/panel_format.h"
#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/record_printer.h"

using namespace PanelJson;

QString Ticket::updatedAtDisplay() const
{
    if (const auto time = updatedAt ? updatedAt : createdAt)
        return formatPanelDateTime(*time);
    return QStringLiteral("—");
}

QString Ticket::toString() const
{
    return RecordPrinter("Ticket")
        .field("messages", messages)
        .field("id", id)
        .field("subject", subject)
        .field("level", level)
        .field("status", status)
        .field("createdAt", createdAt)
        .field("updatedAt", updatedAt)
        .toString();
}

Ticket ticketFromJson(const Json &json)
{
    requireObject(json, QStringLiteral("ticket"));
    Ticket ticket;
    if (const Json *messages = member(json, "message"); messages && messages->is_array())
        ticket.messages = readRecordList(*messages, ticketMessageFromJson);
    ticket.id = readInt(json, "id", 0);
    readInt(json, "user_id");
    ticket.subject = readText(json, "subject", QString());
    ticket.level = readInt(json, "level", 0);
    ticket.status = readInt(json, "status", 0);
    readInt(json, "reply_status");
    ticket.createdAt = readInt(json, "created_at");
    ticket.updatedAt = readInt(json, "updated_at");
    return ticket;
}
