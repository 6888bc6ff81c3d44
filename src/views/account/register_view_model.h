#pragma once

#include "views/account/account_form_model.h"
#include "views/panel_page/form_input.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The registration page: e-mail, password twice and an optional invite code. A successful
// registration leaves the token and the e-mail stored and hands the new user back.
class RegisterViewModel : public AccountFormModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString email MEMBER m_email NOTIFY formChanged)
    Q_PROPERTY(QString password MEMBER m_password NOTIFY formChanged)
    Q_PROPERTY(QString confirmation MEMBER m_confirmation NOTIFY formChanged)
    Q_PROPERTY(QString inviteCode MEMBER m_inviteCode NOTIFY formChanged)
    // Something typed that leaving the page would lose.
    Q_PROPERTY(bool hasInput READ hasInput NOTIFY formChanged)

public:
    explicit RegisterViewModel(QObject *parent = nullptr);

    bool hasInput() const
    {
        return FormInput::anyTyped({m_email, m_password, m_confirmation, m_inviteCode});
    }

    // The register button.
    Q_INVOKABLE void submit();

signals:
    void formChanged();
    // The new account's user (e-mail and name): the page closes with it.
    void registered(const QVariantMap &user);

private:
    QCoro::Task<> run(RegisterRequest request);

    QString m_email;
    QString m_password;
    QString m_confirmation;
    QString m_inviteCode;
};
