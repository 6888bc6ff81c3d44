/*
 * Serves the user's tickets as list rows and reloads them from a TicketsApi. Loading waits for
 * both a user and a completed component, whichever comes last. Fetches and page openings run as
 * detached coroutines, so what follows an await first checks that the model still exists, and a
 * fetch result is kept only if no newer load has begun.
 */
#include "views/tickets/tickets_list_model.h"

#include "common/async/detached_task.h"
#include "common/desktop/app_navigator.h"
#include "ostrel_panel/api/panel_api_error.h"
#include "views/tickets/ticket_texts.h"
#include "views/tickets/tickets_api.h"

TicketsListModel::TicketsListModel(QObject *parent)
    : PanelListModel(parent)
{
}

void TicketsListModel::setHasUser(bool hasUser)
{
    if (m_hasUser == hasUser)
        return;
    m_hasUser = hasUser;
    emit hasUserChanged();
    // A user set while QML is still assigning properties loads nothing here; componentComplete
    // then does the one first load.
    if (m_hasUser && m_complete)
        load();
}

QString TicketsListModel::header() const
{
    return TicketTexts::countHeader(qsizetype(m_tickets.size()));
}

int TicketsListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_tickets.size());
}

QVariant TicketsListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Ticket &ticket = m_tickets[size_t(index.row())];
    switch (role) {
    case TicketIdRole:
        return ticket.id;
    case SubjectRole:
        return ticket.subject;
    case StatusTextRole:
        return TicketTexts::statusText(ticket.status);
    case LevelTextRole:
        return TicketTexts::levelText(ticket.level);
    case TimeTextRole:
        return ticket.updatedAtDisplay();
    case OpenRole:
        return TicketTexts::isOpen(ticket.status);
    default:
        return {};
    }
}

QHash<int, QByteArray> TicketsListModel::roleNames() const
{
    return {{TicketIdRole, "ticketId"},     {SubjectRole, "subject"},
            {StatusTextRole, "statusText"}, {LevelTextRole, "levelText"},
            {TimeTextRole, "timeText"},     {OpenRole, "open"}};
}

void TicketsListModel::componentComplete()
{
    m_complete = true;
    // The signal is tied to whichever api is in use at this moment, so setApi has to be called
    // before completion for its ticketsChanged to be heard.
    connect(api(), &TicketsApi::ticketsChanged, this, &TicketsListModel::load);
    if (m_hasUser)
        load();
}

TicketsApi *TicketsListModel::api() const
{
    return m_api ? m_api.data() : TicketsApi::processInstance();
}

void TicketsListModel::load()
{
    // The check belongs here because ticketsChanged, QML and runDetail all call load directly,
    // with or without a user.
    if (!m_hasUser)
        return;
    startDetached(runLoad(), QStringLiteral("[Tickets]"));
}

QCoro::Task<> TicketsListModel::runLoad()
{
    // The model can be destroyed while the fetch is suspended; the QPointer then turns null.
    QPointer<TicketsListModel> self(this);
    const quint64 load = beginLoad();
    std::vector<Ticket> tickets;
    QString error;
    try {
        tickets = co_await api()->fetchTickets();
    } catch (...) {
        // When the fetch throws, tickets is still empty and only the error text is carried on to
        // endLoad.
        error = formatPanelApiError(std::current_exception());
    }
    // The order counts: isNewest is a member call and must not run once self is null. If load 2
    // starts while load 1 waits, the late answer of load 1 is dropped here.
    if (!self || !isNewest(load))
        co_return;
    endLoad(m_tickets, std::move(tickets), error);
}

void TicketsListModel::openCreate()
{
    // A created ticket reloads every list (TicketsApi::ticketsChanged), this one included.
    if (m_hasUser && m_navigator)
        startDetached(m_navigator->openPage(QStringLiteral("PanelCreateTicketPage")),
                      QStringLiteral("[Tickets]"));
}

void TicketsListModel::openDetail(qint64 ticketId)
{
    if (m_navigator)
        startDetached(runDetail(ticketId), QStringLiteral("[Tickets]"));
}

QCoro::Task<> TicketsListModel::runDetail(qint64 ticketId)
{
    QPointer<TicketsListModel> self(this);
    QVariantMap properties;
    properties.insert(QStringLiteral("ticketId"), ticketId);
    // A QCoro task runs at once up to its first suspension, so the navigator openDetail has just
    // checked is still the one used here.
    co_await m_navigator->openPage(QStringLiteral("PanelTicketDetailPage"), properties);
    if (self)
        load();
}
