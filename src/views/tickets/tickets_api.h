#pragma once

#include "common/async/process_instance.h"
#include "ostrel_panel/models/ticket.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <vector>

// What the ticket pages ask of the panel. The process's instance calls the panel client's
// ticket service; the gallery and tests put canned answers in its place.
class TicketsApi : public QObject, public ProcessInstance<TicketsApi> {
    Q_OBJECT

public:
    using QObject::QObject;

    // The instance the pages use: the one set, else the panel client's (one for the
    // process's life).
    static TicketsApi *processInstance();

    virtual QCoro::Task<std::vector<Ticket>> fetchTickets();
    virtual QCoro::Task<Ticket> fetchTicketDetail(qint64 ticketId);
    virtual QCoro::Task<> createTicket(qint64 level, QString message, QString subject);
    virtual QCoro::Task<> replyTicket(qint64 ticketId, QString message);
    virtual QCoro::Task<> closeTicket(qint64 ticketId);

signals:
    // A page changed the user's tickets (created one, replied, closed one): every ticket list
    // loads again, whichever page opened the form, so a list built since then follows too.
    void ticketsChanged();
};
