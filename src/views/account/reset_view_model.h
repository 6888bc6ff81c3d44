#pragma once

#include "views/account/account_form_model.h"
#include "views/panel_page/form_input.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The password-reset page: an e-mail code sent on request, then the new password twice. One
// busy flag covers both requests.
class ResetViewModel : public AccountFormModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString email MEMBER m_email NOTIFY formChanged)
    Q_PROPERTY(QString code MEMBER m_code NOTIFY formChanged)
    Q_PROPERTY(QString password MEMBER m_password NOTIFY formChanged)
    Q_PROPERTY(QString confirmation MEMBER m_confirmation NOTIFY formChanged)
    // Something typed that leaving the page would lose.
    Q_PROPERTY(bool hasInput READ hasInput NOTIFY formChanged)

public:
    explicit ResetViewModel(QObject *parent = nullptr);

    bool hasInput() const
    {
        return FormInput::anyTyped({m_email, m_code, m_password, m_confirmation});
    }

    // "发送验证码": nothing at all for an empty e-mail.
    Q_INVOKABLE void sendCode();
    // "重置密码".
    Q_INVOKABLE void submit();

signals:
    void formChanged();
    // The password was reset: the page closes.
    void finished();

private:
    QCoro::Task<> runSendCode(QString email);
    QCoro::Task<> runReset(ForgotPasswordRequest request);

    QString m_email;
    QString m_code;
    QString m_password;
    QString m_confirmation;
};
