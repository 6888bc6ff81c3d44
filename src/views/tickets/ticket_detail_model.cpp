/*
 * Keeps one ticket up to date and carries out replies and closing. The first load and the polling
 * both store their result through setTicket(), from which the title, status and open state are
 * derived. Requests run as detached coroutines, each holding a QPointer to the model, since the
 * page can go away during any wait; members are touched afterwards only if it is still set.
 * Successful replies and closings also emit ticketsChanged on the API, even when the page is gone.
 */
#include "views/tickets/ticket_detail_model.h"

#include "common/async/detached_task.h"
#include "ostrel_panel/api/panel_api_error.h"
#include "views/tickets/ticket_texts.h"
#include "views/tickets/tickets_api.h"
#include "widgets/navigation/snack_messenger.h"

TicketDetailModel::TicketDetailModel(QObject *parent)
    : PanelPageModel(parent)
{
    m_poll.setInterval(kDefaultPollMs);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        // A tick does not wait for an earlier refresh; the last to finish wins.
        if (!loading())
            startDetached(refreshSilently(), QStringLiteral("[Tickets]"));
    });
}

void TicketDetailModel::setPollInterval(int ms)
{
    // Zero and negative intervals are ignored, since a QTimer at 0 would fire on every pass of the
    // event loop.
    if (ms <= 0 || ms == m_poll.interval())
        return;
    m_poll.setInterval(ms);
    emit pollIntervalChanged();
}

QString TicketDetailModel::title() const
{
    return m_ticket ? m_ticket->subject : QStringLiteral("工单详情");
}

QString TicketDetailModel::statusText() const
{
    return m_ticket ? TicketTexts::statusText(m_ticket->status) : QString();
}

QString TicketDetailModel::updatedText() const
{
    return m_ticket ? m_ticket->updatedAtDisplay() : QString();
}

bool TicketDetailModel::open() const
{
    // False without a ticket, which also blocks replies and close requests before the first load
    // and after a failed one.
    return m_ticket && TicketTexts::isOpen(m_ticket->status);
}

void TicketDetailModel::componentComplete()
{
    // Waits for QML to finish setting properties; an earlier start could fetch with ticketId still
    // at 0.
    startDetached(runOpen(), QStringLiteral("[Tickets]"));
}

TicketsApi *TicketDetailModel::api() const
{
    return m_api ? m_api.data() : TicketsApi::processInstance();
}

QCoro::Task<> TicketDetailModel::runOpen()
{
    QPointer<TicketDetailModel> self(this);
    std::optional<Ticket> ticket;
    try {
        ticket = co_await api()->fetchTicketDetail(m_ticketId);
    } catch (...) {
        // The page shows that the ticket does not exist; it offers no retry.
    }
    if (!self)
        co_return;
    // The ticket is stored before loading ends, so the page does not see a finished load with the
    // old state.
    setTicket(std::move(ticket));
    endLoad();
    // Polling starts once, after the first load, and only for an open ticket.
    if (open()) {
        m_poll.start();
        emit pollingChanged();
    }
}

QCoro::Task<> TicketDetailModel::refreshSilently()
{
    QPointer<TicketDetailModel> self(this);
    Ticket ticket;
    try {
        ticket = co_await api()->fetchTicketDetail(m_ticketId);
    } catch (...) {
        // A failed refresh changes nothing; the next tick tries again.
        co_return;
    }
    if (!self)
        co_return;
    // Read before the ticket is moved away in the next step.
    const bool stillOpen = TicketTexts::isOpen(ticket.status);
    setTicket(std::move(ticket));
    if (!stillOpen)
        stopPolling();
}

void TicketDetailModel::reply()
{
    const QString text = m_replyText.trimmed();
    // m_sending keeps a second press of Enter from sending the same text twice.
    if (text.isEmpty() || m_sending || !open())
        return;
    startDetached(runReply(text), QStringLiteral("[Tickets]"));
}

QCoro::Task<bool> TicketDetailModel::runReply(QString text)
{
    QPointer<TicketDetailModel> self(this);
    m_sending = true;
    emit sendingChanged();
    bool sent = false;
    QString error;
    QPointer<TicketsApi> api = this->api();
    try {
        co_await api->replyTicket(m_ticketId, text);
        sent = true;
    } catch (...) {
        error = formatPanelApiError(std::current_exception());
    }
    if (sent && api)
        emit api->ticketsChanged();
    if (!self)
        co_return sent;
    if (sent) {
        m_replyText.clear();
        // Writing the member directly does not notify, so the signal that also updates hasInput is
        // emitted by hand.
        emit replyTextChanged();
        // Fetches at once so that the new message appears without waiting for a tick. A failure in
        // there is swallowed and leaves `sent` true. The model may be gone after this second wait,
        // hence another check.
        co_await refreshSilently();
        if (!self)
            co_return sent;
    } else {
        notify(QStringLiteral("发送失败: ") + error);
    }
    m_sending = false;
    emit sendingChanged();
    co_return sent;
}

void TicketDetailModel::requestClose()
{
    if (open())
        emit closeConfirmationRequested(unsentReply());
}

void TicketDetailModel::confirmClose(bool confirmed)
{
    if (!confirmed || !m_ticket)
        return;
    // Evaluated anew, as the field may have changed while the confirmation was showing. A reply
    // already on its way does not count, so the ticket is then closed directly.
    if (unsentReply())
        startDetached(runSendAndClose(m_replyText.trimmed()), QStringLiteral("[Tickets]"));
    else
        startDetached(runClose(), QStringLiteral("[Tickets]"));
}

QCoro::Task<> TicketDetailModel::runSendAndClose(QString text)
{
    QPointer<TicketDetailModel> self(this);
    // A reply the panel refused stays in the field and the ticket stays open.
    const bool sent = co_await runReply(std::move(text));
    // The refresh after the reply may have found the ticket closed already, in which case there is
    // nothing left to close.
    if (self && sent && open())
        co_await runClose();
}

QCoro::Task<> TicketDetailModel::runClose()
{
    QPointer<TicketDetailModel> self(this);
    stopPolling();
    QString error;
    bool closed = false;
    QPointer<TicketsApi> api = this->api();
    try {
        co_await api->closeTicket(m_ticketId);
        closed = true;
    } catch (...) {
        error = formatPanelApiError(std::current_exception());
    }
    if (closed && api)
        emit api->ticketsChanged();
    if (!self)
        co_return;
    if (closed) {
        notify(QStringLiteral("工单已关闭"));
        emit finished();
    } else {
        notify(error);
    }
}

void TicketDetailModel::setTicket(std::optional<Ticket> ticket)
{
    // The messages are copied out before the ticket is moved into the member. Without a ticket the
    // list is emptied.
    m_messages.setMessages(ticket ? ticket->messages : std::vector<TicketMessage>{});
    m_ticket = std::move(ticket);
    emit ticketChanged();
}

void TicketDetailModel::stopPolling()
{
    // Keeps pollingChanged from being emitted when polling had not been running.
    if (!m_poll.isActive())
        return;
    m_poll.stop();
    emit pollingChanged();
}

void TicketDetailModel::notify(const QString &text) const
{
    (m_messenger ? m_messenger.data() : SnackMessenger::instance())->show(text);
}
