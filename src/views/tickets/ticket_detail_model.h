#pragma once

#include "ostrel_panel/models/ticket.h"
#include "views/panel_page/form_input.h"
#include "views/panel_page/panel_page_model.h"
#include "views/tickets/ticket_messages_model.h"
#include "views/tickets/tickets_api.h"
#include "widgets/navigation/snack_messenger.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

// One ticket's conversation. Loads the ticket once the page is complete; an open ticket is
// then fetched again every `pollInterval` milliseconds while the page lives, until a fetch
// finds it closed or the user closes it. Replies and closing go through here; closing asks
// the page for a confirmation first (closeConfirmationRequested, answered by confirmClose).
// Closing never drops a typed reply: with one unsent, the confirmed close sends it first and
// closes only once the panel took it.
class TicketDetailModel : public PanelPageModel, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(int ticketId MEMBER m_ticketId NOTIFY ticketIdChanged)
    Q_PROPERTY(int pollInterval READ pollInterval WRITE setPollInterval NOTIFY pollIntervalChanged)
    Q_PROPERTY(SnackMessenger *messenger MEMBER m_messenger NOTIFY messengerChanged)
    Q_PROPERTY(bool hasTicket READ hasTicket NOTIFY ticketChanged)
    Q_PROPERTY(QString title READ title NOTIFY ticketChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY ticketChanged)
    Q_PROPERTY(QString updatedText READ updatedText NOTIFY ticketChanged)
    Q_PROPERTY(bool open READ open NOTIFY ticketChanged)
    Q_PROPERTY(bool polling READ polling NOTIFY pollingChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)
    Q_PROPERTY(QString replyText MEMBER m_replyText NOTIFY replyTextChanged)
    // A reply typed and not sent, which leaving the page would lose.
    Q_PROPERTY(bool hasInput READ hasInput NOTIFY replyTextChanged)
    Q_PROPERTY(TicketMessagesModel *messages READ messages CONSTANT)

public:
    static constexpr int kDefaultPollMs = 3000;

    explicit TicketDetailModel(QObject *parent = nullptr);

    void setApi(TicketsApi *api) { m_api = api; }

    int pollInterval() const { return m_poll.interval(); }
    void setPollInterval(int ms);
    bool hasTicket() const { return m_ticket.has_value(); }
    QString title() const;
    QString statusText() const;
    QString updatedText() const;
    bool open() const;
    bool polling() const { return m_poll.isActive(); }
    bool sending() const { return m_sending; }
    bool hasInput() const { return FormInput::anyTyped({m_replyText}); }
    // A reply typed and not on its way (one being sent goes on by itself).
    bool unsentReply() const { return hasInput() && !m_sending; }
    TicketMessagesModel *messages() { return &m_messages; }

    void classBegin() override {}
    void componentComplete() override;

    // The send button and Enter in the reply field.
    Q_INVOKABLE void reply();
    // The close action: asks the page for the confirmation, saying whether a reply is unsent.
    Q_INVOKABLE void requestClose();
    // The confirmation's answer; only true closes the ticket, after sending an unsent reply.
    Q_INVOKABLE void confirmClose(bool confirmed);

signals:
    void ticketIdChanged();
    void pollIntervalChanged();
    void messengerChanged();
    void ticketChanged();
    void pollingChanged();
    void sendingChanged();
    void replyTextChanged();
    void closeConfirmationRequested(bool unsentReply);
    // The ticket was closed: the page goes away.
    void finished();

private:
    TicketsApi *api() const;
    QCoro::Task<> runOpen();
    QCoro::Task<> refreshSilently();
    // Answers whether the panel took the reply.
    QCoro::Task<bool> runReply(QString text);
    QCoro::Task<> runClose();
    QCoro::Task<> runSendAndClose(QString text);
    void setTicket(std::optional<Ticket> ticket);
    void stopPolling();
    void notify(const QString &text) const;

    QPointer<TicketsApi> m_api;
    QPointer<SnackMessenger> m_messenger;
    int m_ticketId = 0;
    std::optional<Ticket> m_ticket;
    TicketMessagesModel m_messages;
    QTimer m_poll;
    bool m_sending = false;
    QString m_replyText;
};
