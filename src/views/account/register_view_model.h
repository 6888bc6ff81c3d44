#pragma once

#include "views/account/panel_pages_api.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The registration page: e-mail, password twice and an optional invite code. A successful
// registration leaves the token and the e-mail stored and hands the new user back.
class RegisterViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PanelPagesApi *api MEMBER m_api NOTIFY apiChanged)
    Q_PROPERTY(QString email MEMBER m_email NOTIFY formChanged)
    Q_PROPERTY(QString password MEMBER m_password NOTIFY formChanged)
    Q_PROPERTY(QString confirmation MEMBER m_confirmation NOTIFY formChanged)
    Q_PROPERTY(QString inviteCode MEMBER m_inviteCode NOTIFY formChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    explicit RegisterViewModel(QObject *parent = nullptr);

    bool busy() const { return m_busy; }
    QString errorText() const { return m_errorText; }

    // The register button.
    Q_INVOKABLE void submit();

signals:
    void apiChanged();
    void formChanged();
    void busyChanged();
    void errorTextChanged();
    // The new account's user (e-mail and name): the page closes with it.
    void registered(const QVariantMap &user);

private:
    QCoro::Task<> run(RegisterRequest request);
    void setBusy(bool busy);
    void setErrorText(const QString &text);

    QPointer<PanelPagesApi> m_api;
    QString m_email;
    QString m_password;
    QString m_confirmation;
    QString m_inviteCode;
    bool m_busy = false;
    QString m_errorText;
};
