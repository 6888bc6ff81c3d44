/*
 * Lists, opens, answers and closes support tickets. The list and a single ticket come from the
 * same path, and the id in the query decides which is meant. A list reply without a usable list
 * gives an empty vector, while a detail reply without an object throws. The three writing calls
 * examine the reply envelope before they report success.
 */
#include "ostrel_panel/services/ticket_service.h"

#include "ostrel_panel/api/panel_api_error.h"
#include "ostrel_panel/api/panel_state_error.h"
#include "ostrel_panel/services/panel_call.h"
#include "ostrel_panel/services/panel_reply.h"

TicketService::TicketService(PanelHttp &http)
    : m_http(&http)
{
}

QCoro::Task<std::vector<Ticket>> TicketService::fetchTickets()
{
    const PanelResponse response =
        co_await PanelCall::get(*m_http, QStringLiteral("/user/ticket/fetch"));
    co_return PanelReply::dataList(response, ticketFromJson);
}

QCoro::Task<Ticket> TicketService::fetchTicketDetail(qint64 ticketId)
{
    QList<QPair<QString, QString>> query = {{QStringLiteral("id"), QString::number(ticketId)}};
    const PanelResponse response =
        co_await PanelCall::get(*m_http, QStringLiteral("/user/ticket/fetch"), std::move(query));
    const nlohmann::ordered_json *data = PanelReply::dataObject(response);
    if (!data)
        throw PanelStateError(QStringLiteral("Invalid ticket"));
    co_return ticketFromJson(*data);
}

QCoro::Task<> TicketService::createTicket(qint64 level, QString message, QString subject)
{
    nlohmann::ordered_json body = {
        {"subject", subject.toStdString()}, {"level", level}, {"message", message.toStdString()}};
    const PanelResponse response =
        co_await PanelCall::post(*m_http, QStringLiteral("/user/ticket/save"), std::move(body));
    checkPanelMutationReply(response.body);
}

QCoro::Task<bool> TicketService::replyTicket(qint64 ticketId, QString message)
{
    // The id is that of the ticket being answered; the reply text has none of its own here.
    nlohmann::ordered_json body = {{"id", ticketId}, {"message", message.toStdString()}};
    const PanelResponse response =
        co_await PanelCall::post(*m_http, QStringLiteral("/user/ticket/reply"), std::move(body));
    // A refusal comes with status 200 too: it is a failure, never a sent reply.
    parseV2BoardUserResponse(response.body);
    // No refusal gets this far. A body that is no object counts as sent; for an object only the
    // presence of "data" decides, not its value, so one without "data" gives false.
    if (!response.body.is_object())
        co_return true;
    co_return PanelReply::data(response) != nullptr;
}

QCoro::Task<> TicketService::closeTicket(qint64 ticketId)
{
    nlohmann::ordered_json body = {{"id", ticketId}};
    const PanelResponse response =
        co_await PanelCall::post(*m_http, QStringLiteral("/user/ticket/close"), std::move(body));
    // Run for its failure on a refusal alone; there is no result to hand back.
    parseV2BoardUserResponse(response.body);
}
