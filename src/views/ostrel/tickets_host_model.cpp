#include "views/ostrel/tickets_host_model.h"

#include "common/async/detached_task.h"

#include <QtQml/qqmlextensionplugin.h>

// The hosts show the panel's ticket list and shop: their modules are loaded with the hosts'.
Q_IMPORT_QML_PLUGIN(Tavrix_Views_TicketsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ShopPlugin)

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
