#pragma once

#include "views/ostrel/panel_auth.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The tickets host: loads the logged-in user once `auth` is set, for the tickets page. A
// failure leaves it without a user and shows nothing.
class TicketsHostModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PanelAuth *auth READ auth WRITE setAuth NOTIFY authChanged)
    Q_PROPERTY(bool hasUser READ hasUser NOTIFY userChanged)
    Q_PROPERTY(QString userEmail READ userEmail NOTIFY userChanged)

public:
    explicit TicketsHostModel(QObject *parent = nullptr);

    PanelAuth *auth() const { return m_auth; }
    void setAuth(PanelAuth *auth);
    bool hasUser() const { return m_user.has_value(); }
    QString userEmail() const { return m_user ? m_user->email : QString(); }
    const std::optional<User> &user() const { return m_user; }

signals:
    void authChanged();
    void userChanged();

private:
    QCoro::Task<> loadUser();

    QPointer<PanelAuth> m_auth;
    std::optional<User> m_user;
};
