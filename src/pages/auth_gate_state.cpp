#include "pages/auth_gate_state.h"

#include "common/async/detached_task.h"
#include "common/base/common_print.h"
#include "screen_context/app_commands.h"
#include "screen_context/screen_context.h"
#include "state/state.h"
#include "views/ostrel/panel_auth.h"
#include "widgets/navigation/input_drafts.h"
#include "widgets/navigation/navigator.h"

#include <QJSEngine>
#include <QQmlEngine>

AuthGateState::AuthGateState(PanelAuth &auth, QObject *parent)
    : QObject(parent)
    , m_auth(auth)
    , m_navigator(Navigator::instance())
    , m_drafts(InputDrafts::instance())
{
}

void AuthGateState::setContext(ScreenContext *context)
{
    m_context = context;
}

void AuthGateState::setNavigator(Navigator *navigator)
{
    m_navigator = navigator;
}

void AuthGateState::setDrafts(InputDrafts *drafts)
{
    m_drafts = drafts;
}

AuthGateState *AuthGateState::create(QQmlEngine *engine, QJSEngine *js)
{
    return qmlInstance(engine, [js](QQmlEngine *parent) {
        PanelAuth *auth = PanelAuth::create(parent, js);
        return new AuthGateState(*auth, parent);
    });
}

void AuthGateState::mount()
{
    if (m_mounted)
        return;
    m_mounted = true;
    ++m_mount;
    m_sessionEnded = connect(&m_auth, &PanelAuth::sessionEnded, this, &AuthGateState::forceLogout);
    setChecking(true);
    startDetached(checkAuth(m_mount), QStringLiteral("[AuthGate]"));
}

void AuthGateState::unmount()
{
    m_mounted = false;
    disconnect(m_sessionEnded);
}

QCoro::Task<> AuthGateState::checkAuth(int mount)
{
    QPointer<AuthGateState> self(this);
    const auto stillMounted = [&] { return self && self->m_mounted && self->m_mount == mount; };
    bool accepted = false;
    QString account;
    std::optional<QString> token;
    try {
        token = co_await m_auth.storedToken();
    } catch (const std::exception &error) {
        CommonPrint::log(QStringLiteral("[AuthGate] the stored token cannot be read: ") +
                         QString::fromUtf8(error.what()));
    }
    if (token && !token->isEmpty()) {
        std::exception_ptr failure;
        try {
            const User user = co_await m_auth.fetchUser();
            account = user.email;
            accepted = true;
        } catch (...) {
            failure = std::current_exception();
        }
        // Only a refusal ends the stored session; an unreachable panel does not.
        if (failure && PanelAuth::isRefusal(failure) && self)
            co_await m_auth.clearToken();
    }
    if (!stillMounted())
        co_return;
    if (accepted)
        beginSession(account);
    setAuthenticated(accepted);
    setChecking(false);
}

void AuthGateState::beginSession(const QString &account)
{
    m_account = account;
    if (m_drafts)
        m_drafts->resume(account);
}

void AuthGateState::loginSucceeded(const QString &account)
{
    beginSession(account);
    setAuthenticated(true);
    setChecking(false);
    if (m_context)
        startDetached(m_context->commands().importSubscription(), QStringLiteral("[Subscribe]"));
}

void AuthGateState::forceLogout()
{
    if (!m_mounted || !m_authenticated)
        return;
    // Best effort; not awaited.
    if (m_context) {
        try {
            m_context->commands().updateStatus(false);
        } catch (const std::exception &error) {
            CommonPrint::log(QStringLiteral("[AuthGate] stopping the proxy failed: ") +
                             QString::fromUtf8(error.what()));
        }
    }
    // The forms keep what they hold before their pages go.
    if (m_drafts)
        m_drafts->keepAll(m_account);
    if (m_navigator)
        m_navigator->dismissAll();
    setAuthenticated(false);
    if (m_context)
        m_context->state().showNotifier(QString::fromUtf8(kExpiredNotice));
}

void AuthGateState::holdScreens()
{
    if (m_screensHeld)
        return;
    m_screensHeld = true;
    emit screensHeldChanged();
}

void AuthGateState::releaseScreens()
{
    emit screensWanted();
    if (!m_screensHeld)
        return;
    m_screensHeld = false;
    emit screensHeldChanged();
}

void AuthGateState::setAuthenticated(bool authenticated)
{
    if (m_authenticated == authenticated)
        return;
    m_authenticated = authenticated;
    emit authenticatedChanged();
}

void AuthGateState::setChecking(bool checking)
{
    if (m_checking == checking)
        return;
    m_checking = checking;
    emit checkingChanged();
}
