#pragma once

#include "common/desktop/app_navigator.h"
#include "views/ostrel/panel_auth.h"
#include "views/panel_page/panel_form_model.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The login page: the form's texts and checks, the login, the remembered credentials and
// the two links. Does nothing until `auth` is set; then it fills the form from the saved
// credentials once, leaving alone what the user already typed (the store can be slow).
class LoginViewModel : public PanelFormModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PanelAuth *auth READ auth WRITE setAuth NOTIFY authChanged)
    Q_PROPERTY(AppNavigator *navigator MEMBER m_navigator NOTIFY navigatorChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool remember READ remember WRITE setRemember NOTIFY rememberChanged)
    Q_PROPERTY(bool obscure READ obscure WRITE setObscure NOTIFY obscureChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QUrl logo READ logo CONSTANT)
    Q_PROPERTY(bool hasLogo READ hasLogo CONSTANT)
    Q_PROPERTY(QString appName READ appName CONSTANT)

public:
    explicit LoginViewModel(QObject *parent = nullptr);

    PanelAuth *auth() const { return m_auth; }
    void setAuth(PanelAuth *auth);
    QString email() const { return m_email; }
    void setEmail(const QString &email);
    QString password() const { return m_password; }
    void setPassword(const QString &password);
    bool remember() const { return m_remember; }
    void setRemember(bool remember);
    bool obscure() const { return m_obscure; }
    void setObscure(bool obscure);
    QString emailError() const { return m_emailError; }
    QString passwordError() const { return m_passwordError; }
    // The configured logo when it is shipped; empty otherwise.
    static QUrl logo();
    static bool hasLogo() { return !logo().isEmpty(); }
    static QString appName();

    // The login button (and Enter in the form).
    Q_INVOKABLE void submit();
    Q_INVOKABLE void openRegister();
    Q_INVOKABLE void openForgot();

signals:
    void authChanged();
    void navigatorChanged();
    void emailChanged();
    void passwordChanged();
    void rememberChanged();
    void obscureChanged();
    void fieldErrorsChanged();
    // A login, or a registration that gave a user, succeeded, into `account` (its e-mail).
    void loggedIn(const QString &account);
    // A stored login may be there after all (the credential store answered late); `typed`
    // says whether the user has typed on the page meanwhile.
    void storedLoginAvailable(bool typed);

private:
    QCoro::Task<> loadSavedCredentials();
    void onStoredLoginAvailable();
    QCoro::Task<> runLogin(QString email, QString password, bool remember);
    QCoro::Task<> runRegister();
    QCoro::Task<> runForgot();
    void fillEmail(const QString &email);
    void fillPassword(const QString &password);
    void fillRemember(bool remember);

    QPointer<PanelAuth> m_auth;
    QPointer<AppNavigator> m_navigator;
    QString m_email;
    QString m_password;
    bool m_remember = false;
    // The user changed the field (through its setter) since the page opened.
    bool m_emailEdited = false;
    bool m_passwordEdited = false;
    bool m_rememberEdited = false;
    bool m_obscure = true;
    QString m_emailError;
    QString m_passwordError;
};
