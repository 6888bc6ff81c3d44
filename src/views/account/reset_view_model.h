#pragma once

#include "views/account/panel_pages_api.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The password-reset page: an e-mail code sent on request, then the new password twice. One
// busy flag covers both requests.
class ResetViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PanelPagesApi *api MEMBER m_api NOTIFY apiChanged)
    Q_PROPERTY(QString email MEMBER m_email NOTIFY formChanged)
    Q_PROPERTY(QString code MEMBER m_code NOTIFY formChanged)
    Q_PROPERTY(QString password MEMBER m_password NOTIFY formChanged)
    Q_PROPERTY(QString confirmation MEMBER m_confirmation NOTIFY formChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    explicit ResetViewModel(QObject *parent = nullptr);

    bool busy() const { return m_busy; }
    QString errorText() const { return m_errorText; }

    // "发送验证码": nothing at all for an empty e-mail.
    Q_INVOKABLE void sendCode();
    // "重置密码".
    Q_INVOKABLE void submit();

signals:
    void apiChanged();
    void formChanged();
    void busyChanged();
    void errorTextChanged();
    void notice(const QString &text);
    // The password was reset: the page closes.
    void finished();

private:
    QCoro::Task<> runSendCode(QString email);
    QCoro::Task<> runReset(ForgotPasswordRequest request);
    void setBusy(bool busy);
    void setErrorText(const QString &text);

    QPointer<PanelPagesApi> m_api;
    QString m_email;
    QString m_code;
    QString m_password;
    QString m_confirmation;
    bool m_busy = false;
    QString m_errorText;
};
