#include "ostrel_panel/models/ticket_message.h"

#include "ostrel_panel/utils/panel_format.h"
#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/record_printer.h"

using namespace PanelJson;

QString TicketMessage::createdAtDisplay() const
{
    return createdAt ? formatPanelDateTime(*createdAt) : QString();
}

QString TicketMessage::toString() const
{
    return RecordPrinter("TicketMessage")
        .field("message", message)
        .field("createdAt", createdAt)
        .field("isMe", isMe)
        .toString();
}

TicketMessage ticketMessageFromJson(const Json &json)
{
    requireObject(json, QStringLiteral("ticket message"));
    TicketMessage message;
    for (const char *key : {"id", "user_id", "ticket_id"})
        readInt(json, key);
    message.message = readText(json, "message", QString());
    message.createdAt = readInt(json, "created_at");
    readInt(json, "updated_at");
    message.isMe = readFlag(json, "is_me");
    return message;
}
