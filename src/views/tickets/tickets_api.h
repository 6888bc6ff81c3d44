#pragma once

#include "ostrel_panel/models/ticket.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <vector>

// What the ticket pages ask of the panel. The process's instance calls the panel client's
// ticket service; the gallery and tests put canned answers in its place.
class TicketsApi : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The instance the pages use; the panel client's unless one was set.
    static TicketsApi *processInstance();
    static void setProcessInstance(TicketsApi *api);

    virtual QCoro::Task<std::vector<Ticket>> fetchTickets();
    virtual QCoro::Task<Ticket> fetchTicketDetail(qint64 ticketId);
    virtual QCoro::Task<> createTicket(qint64 level, QString message, QString subject);
    virtual QCoro::Task<> replyTicket(qint64 ticketId, QString message);
    virtual QCoro::Task<> closeTicket(qint64 ticketId);
};
