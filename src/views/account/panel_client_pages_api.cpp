/*
 * Carries out the page operations by handing each one to a panel service built for that call over
 * the shared HTTP client and storage. Results are passed on unchanged, except that the invite link
 * and the withdrawal methods are picked out of larger configuration answers. Errors are not caught
 * here: an exception from a service leaves through the awaited task and reaches the caller.
 * Opening a page and copying text go to the desktop directly and return no result.
 */
#include "views/account/panel_client_pages_api.h"

#include "common/async/detached_task.h"
#include "ostrel_panel/http/panel_http.h"
#include "ostrel_panel/services/auth_service.h"
#include "ostrel_panel/services/config_service.h"
#include "ostrel_panel/services/invite_service.h"
#include "ostrel_panel/services/node_service.h"
#include "ostrel_panel/services/order_service.h"
#include "ostrel_panel/services/settings_service.h"
#include "ostrel_panel/services/stat_service.h"
#include "ostrel_panel/storage/panel_storage.h"
#include "views/account/panel_page_formats.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>

#include <nlohmann/json.hpp>

PanelClientPagesApi::PanelClientPagesApi(PanelStorage &storage, PanelHttp &http, QObject *parent)
    : PanelPagesApi(parent)
    , m_storage(storage)
    , m_http(http)
{
}

QCoro::Task<User> PanelClientPagesApi::fetchUser()
{
    // The temporary service lives until the whole co_await expression ends, so it is still there
    // while the request is suspended. Storing the task and awaiting it in a later statement would
    // destroy the service first. The same holds for the other calls written this way.
    co_return co_await AuthService(m_http, m_storage).getUserInfo();
}

QCoro::Task<> PanelClientPagesApi::updateAutoRenewal(bool enabled)
{
    co_await SettingsService(m_http).updateAutoRenewal(enabled);
}

QCoro::Task<> PanelClientPagesApi::updateNotification(std::optional<bool> remindExpire,
                                                      std::optional<bool> remindTraffic)
{
    // Both optionals are passed on as they are, so a caller can name one switch and leave the
    // other without a value.
    co_await SettingsService(m_http).updateNotification(remindExpire, remindTraffic);
}

QCoro::Task<> PanelClientPagesApi::changePassword(QString currentPassword, QString newPassword)
{
    // The parameters are this coroutine's own copies, so they can be moved on without touching the
    // caller's strings.
    co_await SettingsService(m_http).changePassword(std::move(currentPassword),
                                                    std::move(newPassword));
}

QCoro::Task<> PanelClientPagesApi::redeemGiftCard(QString code)
{
    co_await SettingsService(m_http).redeemGiftCard(std::move(code));
}

QCoro::Task<QString> PanelClientPagesApi::createDepositOrder(qint64 cents)
{
    co_return co_await OrderService(m_http).createDepositOrder(cents);
}

QCoro::Task<> PanelClientPagesApi::logout()
{
    // Read before signOut(), so that the value from before the local logout is at hand for ending
    // the session at the panel.
    const std::optional<QString> token = co_await m_storage.getToken();
    // Awaited first: if it throws, the caller gets the error and the request to the panel below is
    // not started.
    co_await AuthService(m_http, m_storage).signOut();
    // The session ends at the panel too, so that the token is of no use where it may still be
    // stored (a keychain or a disk that could not take the logout). Nothing waits for it.
    if (token && !token->isEmpty())
        startDetached(AuthService::endSession(m_http, *token), QStringLiteral("[Panel]"));
}

QCoro::Task<> PanelClientPagesApi::forgetLogin()
{
    // The saved credentials go first, then the login itself; an exception here leaves the sign-out
    // undone. Unlike logout(), this does not call endSession().
    co_await m_storage.clearSavedCredentials();
    co_await AuthService(m_http, m_storage).signOut();
}

QCoro::Task<User> PanelClientPagesApi::registerAccount(RegisterRequest request)
{
    co_return co_await AuthService(m_http, m_storage).signUp(std::move(request));
}

QCoro::Task<> PanelClientPagesApi::sendResetCode(QString email)
{
    co_await AuthService(m_http, m_storage).sendVerificationCode(std::move(email));
}

QCoro::Task<> PanelClientPagesApi::resetPassword(ForgotPasswordRequest request)
{
    co_await AuthService(m_http, m_storage).forgotPassword(std::move(request));
}

QCoro::Task<std::vector<ServerNode>> PanelClientPagesApi::fetchNodes()
{
    co_return co_await NodeService(m_http).fetchNodes();
}

QCoro::Task<std::vector<TrafficLog>> PanelClientPagesApi::fetchTrafficLogs()
{
    co_return co_await StatService(m_http).fetchTrafficLogs();
}

QCoro::Task<InviteOverview> PanelClientPagesApi::fetchInviteOverview()
{
    co_return co_await InviteService(m_http).fetchOverview();
}

QCoro::Task<std::vector<InviteDetail>> PanelClientPagesApi::fetchInviteDetails()
{
    co_return co_await InviteService(m_http).fetchDetails();
}

QCoro::Task<std::optional<QString>> PanelClientPagesApi::fetchInviteLink()
{
    // The link is one field of the system configuration, so each call fetches that whole answer. A
    // missing link comes back as an empty optional, not as an error.
    const SystemConfig config = co_await ConfigService(m_http).fetchSystemConfig();
    co_return config.inviteLink;
}

QCoro::Task<QStringList> PanelClientPagesApi::fetchWithdrawMethods()
{
    // The methods come from the user configuration, not the system one. A list that is absent or
    // of another type becomes an empty list, while a failed request still throws.
    const nlohmann::ordered_json config = co_await ConfigService(m_http).fetchUserConfig();
    co_return PanelPageFormats::withdrawMethods(config);
}

QCoro::Task<> PanelClientPagesApi::createInviteCode()
{
    co_await InviteService(m_http).createInviteCode();
}

QCoro::Task<> PanelClientPagesApi::withdraw(QString method, QString account)
{
    co_await InviteService(m_http).withdraw(std::move(method), std::move(account));
}

QCoro::Task<> PanelClientPagesApi::transfer(qint64 cents)
{
    co_await InviteService(m_http).transfer(cents);
}

QCoro::Task<std::optional<QString>> PanelClientPagesApi::storedBaseUrl()
{
    co_return co_await m_storage.getBaseUrl();
}

void PanelClientPagesApi::openUrl(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

void PanelClientPagesApi::copyText(const QString &text)
{
    // Without a clipboard the text is dropped silently; the caller is not told.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}
