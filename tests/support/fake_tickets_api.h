#pragma once

#include "views/tickets/tickets_api.h"

#include <QStringList>

#include <QCoro/QCoroSignal>

#include <exception>
#include <optional>

// Ticket answers for screen tests: a list, one ticket whose status a test may change, the
// failures to raise, a log of the calls and a switch that holds a reply until release().
class FakeTicketsApi : public TicketsApi {
    Q_OBJECT

public:
    using TicketsApi::TicketsApi;

    std::vector<Ticket> tickets;
    std::optional<Ticket> ticket;
    std::exception_ptr listFailure;
    std::exception_ptr detailFailure;
    std::exception_ptr createFailure;
    std::exception_ptr replyFailure;
    std::exception_ptr closeFailure;
    bool holdReply = false;
    // Ticket lists asked for while this is set wait for release() before they answer.
    bool holdList = false;
    QStringList calls;
    int detailFetches = 0;

    void release() { emit released(); }

    QCoro::Task<std::vector<Ticket>> fetchTickets() override
    {
        calls << QStringLiteral("fetchTickets");
        if (holdList)
            co_await qCoro(this, &FakeTicketsApi::released);
        if (listFailure)
            std::rethrow_exception(listFailure);
        co_return std::vector<Ticket>(tickets);
    }
    QCoro::Task<Ticket> fetchTicketDetail(qint64 ticketId) override
    {
        ++detailFetches;
        calls << QStringLiteral("fetchTicketDetail %1").arg(ticketId);
        if (detailFailure)
            std::rethrow_exception(detailFailure);
        if (!ticket)
            throw std::runtime_error("no ticket");
        co_return Ticket(*ticket);
    }
    QCoro::Task<> createTicket(qint64 level, QString message, QString subject) override
    {
        calls << QStringLiteral("createTicket %1 [%2] [%3]").arg(level).arg(message, subject);
        if (createFailure)
            std::rethrow_exception(createFailure);
        // The panel holds it from now on, open.
        Ticket created;
        created.id = qint64(100 + tickets.size());
        created.subject = subject;
        created.level = level;
        tickets.push_back(created);
        co_return;
    }
    QCoro::Task<> replyTicket(qint64 ticketId, QString message) override
    {
        calls << QStringLiteral("replyTicket %1 [%2]").arg(ticketId).arg(message);
        if (holdReply)
            co_await qCoro(this, &FakeTicketsApi::released);
        if (replyFailure)
            std::rethrow_exception(replyFailure);
        if (ticket)
            ticket->messages.push_back({message, 1700000000, true});
    }
    QCoro::Task<> closeTicket(qint64 ticketId) override
    {
        calls << QStringLiteral("closeTicket %1").arg(ticketId);
        if (closeFailure)
            std::rethrow_exception(closeFailure);
        if (ticket)
            ticket->status = 1;
        co_return;
    }

signals:
    void released();
};
