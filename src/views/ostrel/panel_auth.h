#pragma once

#include "common/async/process_instance.h"
#include "ostrel_panel/models/user.h"

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>

class QJSEngine;
class QQmlEngine;

// What the login gate, the login page and the panel hosts use of the provider panel: the
// stored token and credentials, the login and the logged-in user. The application gives
// the panel client's implementation; tests give a fake.
//
// `sessionEnded` is the one road of a logout: the panel refused the token, or the account
// page logged out. The login gate listens to it while it is shown.
//
// QML sees the process's instance as the singleton `PanelSession`.
class PanelAuth : public QObject, public ProcessInstance<PanelAuth> {
    Q_OBJECT
    QML_NAMED_ELEMENT(PanelSession)
    QML_SINGLETON

public:
    // Why a session ended: the panel refused the token (it expired), or the user logged out.
    enum class SessionEnd { refused, loggedOut };
    Q_ENUM(SessionEnd)

    struct SavedCredentials {
        QString email;
        QString password; // empty unless remembering is on
        bool remember = false;
    };

    using QObject::QObject;

    // The application sets its instance before QML loads; an engine without one gets the
    // panel client's.
    using ProcessInstance<PanelAuth>::processInstance;
    static PanelAuth *create(QQmlEngine *engine, QJSEngine *);

    virtual QCoro::Task<SavedCredentials> savedCredentials() = 0;
    virtual QCoro::Task<std::optional<QString>> storedToken() = 0;
    // Removes the stored token and drops the cached clients.
    virtual QCoro::Task<> clearToken() = 0;
    virtual QCoro::Task<User> fetchUser() = 0;
    // The whole login: a reply without a token fails; the token is stored, the user fetched
    // to confirm it, and only then are the credentials saved. `email` arrives trimmed.
    virtual QCoro::Task<User> signIn(QString email, QString password, bool remember) = 0;

    // The account page's logout, after it cleared the token itself.
    Q_INVOKABLE void endSession() { emit sessionEnded(SessionEnd::loggedOut); }
    // The credential store answered after it was set aside: a stored login the start could not
    // read may be there now.
    void storedLoginMayBeAvailable() { emit storedLoginAvailable(); }

    // True when the failure is the panel refusing the token (HTTP 401 or 403).
    static bool isRefusal(const std::exception_ptr &error);
    // The text shown for a failed panel call.
    static QString errorText(const std::exception_ptr &error);

signals:
    void sessionEnded(PanelAuth::SessionEnd how = SessionEnd::refused);
    void storedLoginAvailable();
};
