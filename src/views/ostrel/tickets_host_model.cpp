#include "views/ostrel/tickets_host_model.h"

#include "common/async/detached_task.h"

#include <QtQml/qqmlextensionplugin.h>

// The tickets page shows the panel's ticket list; its module is loaded with the host's.
Q_IMPORT_QML_PLUGIN(Tavrix_Views_TicketsPlugin)

TicketsHostModel::TicketsHostModel(QObject *parent)
    : QObject(parent)
{
}

void TicketsHostModel::setAuth(PanelAuth *auth)
{
    if (m_auth == auth)
        return;
    const bool first = !m_auth;
    m_auth = auth;
    emit authChanged();
    if (first && m_auth)
        startDetached(loadUser(), QStringLiteral("[Tickets]"));
}

QCoro::Task<> TicketsHostModel::loadUser()
{
    QPointer<TicketsHostModel> self(this);
    std::optional<User> user;
    try {
        user = co_await m_auth->fetchUser();
    } catch (...) {
        // The tickets page works without the user.
        co_return;
    }
    if (!self)
        co_return;
    m_user = std::move(user);
    emit userChanged();
}
