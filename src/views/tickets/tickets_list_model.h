#pragma once

#include "common/desktop/app_navigator.h"
#include "ostrel_panel/models/ticket.h"
#include "views/panel_page/panel_list_model.h"
#include "views/tickets/tickets_api.h"

#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <vector>

// The ticket list: the user's tickets with their texts already formatted, the header, and
// the ways on to a new ticket and to one ticket. Nothing loads without a user; the list
// loads once the page is complete with a user, and again when a user arrives.
class TicketsListModel : public PanelListModel, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool hasUser READ hasUser WRITE setHasUser NOTIFY hasUserChanged)
    Q_PROPERTY(AppNavigator *navigator MEMBER m_navigator NOTIFY navigatorChanged)
    Q_PROPERTY(QString header READ header NOTIFY stateChanged)

public:
    enum Role {
        TicketIdRole = Qt::UserRole + 1,
        SubjectRole,
        StatusTextRole,
        LevelTextRole,
        TimeTextRole,
        OpenRole,
    };
    Q_ENUM(Role)

    explicit TicketsListModel(QObject *parent = nullptr);

    // Canned answers instead of the process's panel (the gallery, tests).
    void setApi(TicketsApi *api) { m_api = api; }

    bool hasUser() const { return m_hasUser; }
    void setHasUser(bool hasUser);
    QString header() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void classBegin() override {}
    void componentComplete() override;

    Q_INVOKABLE void load();
    // The add button: a new ticket; the lists reload when one was created.
    Q_INVOKABLE void openCreate();
    // A tap on a ticket: its conversation; the list reloads when it closes.
    Q_INVOKABLE void openDetail(qint64 ticketId);

signals:
    void hasUserChanged();
    void navigatorChanged();

private:
    TicketsApi *api() const;
    QCoro::Task<> runLoad();
    QCoro::Task<> runDetail(qint64 ticketId);

    QPointer<TicketsApi> m_api;
    QPointer<AppNavigator> m_navigator;
    std::vector<Ticket> m_tickets;
    bool m_hasUser = false;
    bool m_complete = false;
};
