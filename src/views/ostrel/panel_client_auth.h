#pragma once

#include "views/ostrel/panel_auth.h"

#include <QtGlobal>

// PanelAuth over the panel client's storage, HTTP client and authentication service. While
// it lives, a token the panel refuses ends the session.
class PanelClientAuth : public PanelAuth {
    Q_OBJECT

public:
    explicit PanelClientAuth(QObject *parent = nullptr);
    ~PanelClientAuth() override;

    QCoro::Task<SavedCredentials> savedCredentials() override;
    QCoro::Task<std::optional<QString>> storedToken() override;
    QCoro::Task<> clearToken() override;
    QCoro::Task<User> fetchUser() override;
    QCoro::Task<User> signIn(QString email, QString password, bool remember) override;

private:
    quint64 m_unauthorizedHandle = 0;
};
