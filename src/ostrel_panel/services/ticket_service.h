#pragma once

#include "ostrel_panel/http/panel_http.h"
#include "ostrel_panel/models/ticket.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <vector>

// Support tickets.
class TicketService {
public:
    // The panel client it talks through; the process's own unless given. A service must
    // outlive the calls it starts.
    explicit TicketService(PanelHttp &http = PanelHttp::instance());

    QCoro::Task<std::vector<Ticket>> fetchTickets();
    // Fails with the state error "Invalid ticket" when "data" is no object.
    QCoro::Task<Ticket> fetchTicketDetail(qint64 ticketId);
    QCoro::Task<> createTicket(qint64 level, QString message, QString subject);
    // True when the reply is no object, else whether its "data" is present and not null. A
    // refusal in the reply's envelope fails, as it does for closing.
    QCoro::Task<bool> replyTicket(qint64 ticketId, QString message);
    QCoro::Task<> closeTicket(qint64 ticketId);

private:
    PanelHttp *m_http;
};
