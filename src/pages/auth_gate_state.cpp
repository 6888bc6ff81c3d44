/*
 * Moves the login gate between its spinner, the login page and the logged-in state. A session
 * starts from the start-up token check, from a stored login that turns up later, or from a login
 * on the page; each path calls beginSession() and then setAuthenticated(true). A session that ends
 * comes in through PanelAuth's signal and leaves through forceLogout(). checkAuth() and
 * takeUpStoredLogin() run detached, so they carry the number of the mount they belong to and test
 * it again after waiting, before they change the gate's state.
 */
#include "pages/auth_gate_state.h"

#include "common/async/cancel_token.h"
#include "common/async/detached_task.h"
#include "common/base/common_print.h"
#include "l10n/app_localizations.h"
#include "screen_context/app_commands.h"
#include "screen_context/screen_context.h"
#include "state/message_manager.h"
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
    // After an unmount and a new mount m_mounted is true again, so the flag alone could not tell a
    // coroutine of the earlier showing from a current one. The number can: a check started as
    // mount 1 finds 2 here and drops its result.
    ++m_mount;
    m_sessionEnded =
        connect(&m_auth, &PanelAuth::sessionEnded, this, [this](PanelAuth::SessionEnd how) {
            forceLogout(how == PanelAuth::SessionEnd::loggedOut);
        });
    setChecking(true);
    startDetached(checkAuth(m_mount), QStringLiteral("[AuthGate]"));
}

void AuthGateState::unmount()
{
    // Coroutines still running are not cancelled; they see the cleared flag when they resume.
    // m_checking and m_authenticated keep their values.
    m_mounted = false;
    disconnect(m_sessionEnded);
}

QCoro::Task<std::optional<QString>> AuthGateState::readStoredToken()
{
    std::optional<QString> token;
    try {
        token = co_await m_auth.storedToken();
    } catch (const std::exception &error) {
        CommonPrint::log(QStringLiteral("[AuthGate] the stored token cannot be read: ") +
                         QString::fromUtf8(error.what()));
    }
    // An empty token counts as none, just like a failed read, so callers have a single test for
    // "no stored login".
    if (token && token->isEmpty())
        token.reset();
    co_return token;
}

QCoro::Task<std::optional<QString>> AuthGateState::confirmStoredToken()
{
    QPointer<AuthGateState> self(this);
    std::exception_ptr failure;
    QString account;
    try {
        account = (co_await m_auth.fetchUser()).email;
    } catch (...) {
        // A handler cannot contain co_await, so the exception is kept and the token is cleared
        // after the block.
        failure = std::current_exception();
    }
    // Only a refusal ends the stored session; an unreachable panel does not.
    if (failure && PanelAuth::isRefusal(failure) && self)
        co_await m_auth.clearToken();
    if (failure)
        co_return std::nullopt;
    co_return account;
}

QCoro::Task<> AuthGateState::checkAuth(int mount)
{
    QPointer<AuthGateState> self(this);
    const auto stillMounted = [&] { return self && self->m_mounted && self->m_mount == mount; };
    const bool stored = (co_await readStoredToken()).has_value();
    std::optional<QString> account;
    // The gate may have been destroyed during the wait, so self is tested before another member is
    // called.
    if (self && stored)
        account = co_await confirmStoredToken();
    if (!stillMounted())
        co_return;
    if (account)
        beginSession(*account);
    // Set before checking ends, so whoever reacts to checkingChanged already reads the final
    // answer and does not take a logged-in user for a logged-out one. An account with an empty
    // address still counts as logged in.
    setAuthenticated(account.has_value());
    setChecking(false);
}

void AuthGateState::storedLoginAvailable(bool typed)
{
    // Dropped while the start-up check runs or once somebody is logged in.
    if (m_mounted && !m_authenticated && !m_checking)
        startDetached(takeUpStoredLogin(m_mount, typed), QStringLiteral("[AuthGate]"));
}

QCoro::Task<> AuthGateState::takeUpStoredLogin(int mount, bool offerFirst)
{
    QPointer<AuthGateState> self(this);
    // Still on the login page of the same showing, nobody logged in meanwhile.
    const auto stillWanted = [&] {
        return self && self->m_mounted && self->m_mount == mount && !self->m_authenticated;
    };
    const bool stored = (co_await readStoredToken()).has_value();
    if (!stored || !stillWanted())
        co_return;
    if (offerFirst) {
        if (m_context)
            m_context->state().showNotifier(
                AppLocalizations::instance().storedLoginAvailable(),
                AppLocalizations::instance().useStoredLogin(), [self, mount] {
                    if (self)
                        startDetached(self->takeUpStoredLogin(mount, false),
                                      QStringLiteral("[AuthGate]"));
                });
        co_return;
    }
    const std::optional<QString> account = co_await confirmStoredToken();
    // Tested again because the user may have logged in by hand while the panel was confirming the
    // token.
    if (account && stillWanted()) {
        CommonPrint::log(QStringLiteral("[AuthGate] the stored login is taken up"));
        beginSession(*account);
        setAuthenticated(true);
    }
}

void AuthGateState::beginSession(const QString &account)
{
    // Called before authenticated changes, so the account and its drafts are in place when the
    // signal goes out.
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
        startDetached(importAfterLogin(m_context), QStringLiteral("[Subscribe]"));
}

QCoro::Task<> AuthGateState::importAfterLogin(QPointer<ScreenContext> context)
{
    const AppLocalizations &texts = AppLocalizations::instance();
    // Shown while the download runs, which may take minutes: the user can stop it.
    const QString downloading = texts.subscriptionImporting();
    // Shared between the import and the message's button, so the token stays alive for whichever
    // of them lets go last.
    auto cancel = std::make_shared<CancelToken>();
    context->state().messages()->message(
        downloading, texts.cancel(), [cancel] { cancel->cancel(); },
        MessageManager::kUntilWithdrawn);
    const SubscriptionImport outcome = co_await context->commands().importSubscription(cancel);
    // The screen context may be gone after a long download; it is tested before the messages are
    // reached through it.
    if (!context)
        co_return;
    MessageManager &messages = *context->state().messages();
    // The message is found by its text, so this must be the same string that was shown.
    messages.withdraw(downloading);
    if (outcome.cancelled)
        messages.message(texts.subscriptionImportCancelled());
    else if (!outcome.imported)
        messages.message(texts.subscriptionImportFailed(outcome.failure));
}

void AuthGateState::forceLogout(bool asked)
{
    // A second end of the same session stops here and shows no second notice.
    if (!m_mounted || !m_authenticated)
        return;
    // Best effort; not awaited.
    if (m_context) {
        // A failure to stop the proxy is only logged, so that the logout below still happens.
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
        m_context->state().showNotifier(asked ? AppLocalizations::instance().loggedOut()
                                              : QString::fromUtf8(kExpiredNotice));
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
    // Sent even when nothing was held, and before the hold is lifted.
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
