#pragma once

#include "common/async/process_instance.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

class InputDrafts;
class Navigator;
class PanelAuth;
class QJSEngine;
class QQmlEngine;
class ScreenContext;

// The login gate's state: whether the start-up token check still runs and whether the user
// is logged in to the panel (`authenticated`, which the navigation rail follows). While the
// gate is shown (mount() to unmount()) an ended panel session logs the user out here: the
// shell goes with every page, and every route opened over it too, so only the login page
// shows; what the open forms held is kept (InputDrafts) and comes back once the same account
// has logged in again.
class AuthGateState : public QObject, public ProcessInstance<AuthGateState> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool checking READ checking NOTIFY checkingChanged)
    Q_PROPERTY(bool authenticated READ authenticated NOTIFY authenticatedChanged)
    Q_PROPERTY(bool screensHeld READ screensHeld NOTIFY screensHeldChanged)

public:
    // The notice of a session the panel ended; a logout the user asked for is told in the
    // user's language.
    static constexpr const char *kExpiredNotice = "登录已过期，请重新登录";

    // `auth` must outlive the state.
    explicit AuthGateState(PanelAuth &auth, QObject *parent = nullptr);

    // What a login imports the panel's subscription through, and a forced logout stops
    // proxying and shows its notice through; without one the gate only logs in and out.
    void setContext(ScreenContext *context);

    // The process's gate state, which QML sees as the singleton; an engine without one gets
    // one of its own over the process's PanelAuth.
    static AuthGateState *create(QQmlEngine *engine, QJSEngine *);

    bool checking() const { return m_checking; }
    bool authenticated() const { return m_authenticated; }
    bool screensHeld() const { return m_screensHeld; }

    // The gate is shown: it listens for ended sessions and checks the stored token.
    Q_INVOKABLE void mount();
    Q_INVOKABLE void unmount();
    // The login page heard that a stored login may be there after all (the credential store
    // answered late). Taken up at once when the user has not `typed` on the page; offered with
    // a notice when they have.
    Q_INVOKABLE void storedLoginAvailable(bool typed);
    // The login page logged the user into `account` (the e-mail address; empty when unknown,
    // which gives back no drafts).
    Q_INVOKABLE void loginSucceeded(const QString &account = {});
    // Back to the login page after the panel refused the token (`asked` false), or the user
    // logged out; the notice says which.
    void forceLogout(bool asked = false);
    // The gate shows only its spinner until releaseScreens(), so that the application's first
    // frame waits for neither the login page nor the shell.
    void holdScreens();
    // The first frame is drawn: the screen to show loads, the other one in the background.
    void releaseScreens();

signals:
    void checkingChanged();
    void authenticatedChanged();
    void screensHeldChanged();
    void screensWanted();

private:
    QCoro::Task<> checkAuth(int mount);
    // The login's import of the panel's subscription: shown while it downloads (and
    // cancellable), its failure shown with the reason.
    static QCoro::Task<> importAfterLogin(QPointer<ScreenContext> context);
    QCoro::Task<> takeUpStoredLogin(int mount, bool offerFirst);
    QCoro::Task<std::optional<QString>> readStoredToken();
    // The account (e-mail) of the stored token when the panel accepts it; a token it refuses
    // is removed.
    QCoro::Task<std::optional<QString>> confirmStoredToken();
    void setAuthenticated(bool authenticated);
    void setChecking(bool checking);
    void beginSession(const QString &account);

    PanelAuth &m_auth;
    QPointer<ScreenContext> m_context;
    QPointer<Navigator> m_navigator;
    QPointer<InputDrafts> m_drafts;
    // Who is logged in: the e-mail address of the session's user.
    QString m_account;
    QMetaObject::Connection m_sessionEnded;
    int m_mount = 0; // counts mounts, so a check of an earlier mount drops its answer
    bool m_mounted = false;
    bool m_checking = true;
    bool m_authenticated = false;
    bool m_screensHeld = false;
};
