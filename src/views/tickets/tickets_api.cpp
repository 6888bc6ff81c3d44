/*
 * Chooses the shared TicketsApi and forwards each request to a TicketService made for that one
 * call.
 */
#include "views/tickets/tickets_api.h"

#include "ostrel_panel/services/ticket_service.h"

TicketsApi *TicketsApi::processInstance()
{
    // The qualified name matters: this function hides the base's, so an unqualified call would
    // recurse without end.
    if (TicketsApi *set = ProcessInstance::processInstance())
        return set;
    static auto *fallback = new TicketsApi(nullptr);
    return fallback;
}

QCoro::Task<std::vector<Ticket>> TicketsApi::fetchTickets()
{
    // The temporary service lives until the whole co_await expression ends, so it outlasts the
    // suspended request.
    co_return co_await TicketService().fetchTickets();
}

QCoro::Task<Ticket> TicketsApi::fetchTicketDetail(qint64 ticketId)
{
    co_return co_await TicketService().fetchTicketDetail(ticketId);
}

QCoro::Task<> TicketsApi::createTicket(qint64 level, QString message, QString subject)
{
    co_await TicketService().createTicket(level, std::move(message), std::move(subject));
}

QCoro::Task<> TicketsApi::replyTicket(qint64 ticketId, QString message)
{
    co_await TicketService().replyTicket(ticketId, std::move(message));
}

QCoro::Task<> TicketsApi::closeTicket(qint64 ticketId)
{
    co_await TicketService().closeTicket(ticketId);
}
