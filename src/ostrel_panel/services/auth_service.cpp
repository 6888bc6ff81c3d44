/*
 * Signs users in, up and out at the panel. login() and registerAccount() only fetch the reply
 * body; acceptToken() then stores its token, or clears the old session and throws. With a token
 * stored the HTTP client is reset and the user is fetched, so the token must be in place before
 * getUserInfo() runs. The coroutines take their requests and texts by value, which keeps these
 * alive across each suspension.
 */
#include "ostrel_panel/services/auth_service.h"

#include "ostrel_panel/api/api_business_exception.h"
#include "ostrel_panel/api/panel_api_error.h"
#include "ostrel_panel/http/panel_http.h"
#include "ostrel_panel/services/login_token.h"
#include "ostrel_panel/services/panel_call.h"
#include "ostrel_panel/services/panel_reply.h"
#include "ostrel_panel/storage/panel_storage.h"
#include "ostrel_panel/utils/panel_log.h"

namespace {

// A reply without a token: the panel's own refusal text when it gave one.
[[noreturn]] void failWithoutToken(const nlohmann::ordered_json &body, const QString &fallback)
{
    // May throw by itself on a refusal; the message is looked at only when it returns.
    parseV2BoardUserResponse(body);
    if (const auto *message = PanelJson::member(body, "message"); message && message->is_string()) {
        const QString text = QString::fromStdString(message->get<std::string>()).trimmed();
        // A message of blanks alone is empty after trimming and gives way to the fallback.
        if (!text.isEmpty())
            throw ApiBusinessException(text);
    }
    throw ApiBusinessException(fallback);
}

} // namespace

// Both objects are borrowed, so they must outlive the service and its running tasks.
AuthService::AuthService(PanelHttp &http, PanelStorage &storage)
    : m_http(&http)
    , m_storage(&storage)
{
}

QCoro::Task<nlohmann::ordered_json> AuthService::login(LoginRequest request)
{
    PanelRequest call = PanelRequest::post(QStringLiteral("/passport/auth/login"), toJson(request));
    // Logging in twice does no harm.
    call.repeatable = true;
    const PanelResponse response = co_await PanelCall::send(*m_http, std::move(call));
    // The body is returned without judging it; signIn() leaves that to acceptToken().
    co_return PanelReply::objectOrEmpty(response);
}

QCoro::Task<nlohmann::ordered_json> AuthService::registerAccount(RegisterRequest request)
{
    // Unlike login(), this does not mark the call as repeatable.
    const PanelResponse response = co_await PanelCall::post(
        *m_http, QStringLiteral("/passport/auth/register"), toJson(request));
    co_return PanelReply::objectOrEmpty(response);
}

QCoro::Task<> AuthService::forgotPassword(ForgotPasswordRequest request)
{
    const PanelResponse response =
        co_await PanelCall::post(*m_http, QStringLiteral("/passport/auth/forget"), toJson(request));
    // A refusal comes with status 200 too: the password was not reset.
    parseV2BoardUserResponse(response.body);
}

QCoro::Task<> AuthService::sendVerificationCode(QString email)
{
    nlohmann::ordered_json body = {{"email", email.toStdString()}, {"isforget", 1}};
    const PanelResponse response = co_await PanelCall::post(
        *m_http, QStringLiteral("/passport/comm/sendEmailVerify"), std::move(body));
    // The result is not used: the call is here to throw when the panel refuses.
    parseV2BoardUserResponse(response.body);
}

QCoro::Task<User> AuthService::getUserInfo()
{
    const PanelResponse response = co_await PanelCall::get(*m_http, QStringLiteral("/user/info"));
    const nlohmann::ordered_json *data = PanelReply::dataObject(response);
    // Without this a reply lacking its data object could pass for a confirmed login, and signIn()
    // would go on to save the credentials.
    if (!data)
        throw PanelHttpException(PanelHttpFailureKind::unknown, QStringLiteral("Invalid user info"),
                                 response);
    co_return userFromJson(*data);
}

QCoro::Task<> AuthService::acceptToken(nlohmann::ordered_json body, QString fallback)
{
    const std::optional<QString> token = parseV2boardLoginToken(body);
    if (!token) {
        // No earlier token may outlive a login that gave none.
        co_await signOut();
        qCInfo(lcPanel) << "the reply carried no token";
        // Never returns, so the token is known to be present below.
        failWithoutToken(body, fallback);
    }
    co_await m_storage->setToken(*token);
}

QCoro::Task<User> AuthService::signIn(LoginRequest request, bool rememberCredentials)
{
    // The trimmed address is both sent and saved; the password is left exactly as typed.
    request.email = request.email.trimmed();
    const nlohmann::ordered_json body = co_await login(request);
    co_await acceptToken(body, QStringLiteral("登录失败：服务器未返回登录令牌"));
    // Comes after the new token is stored and before the next request, in the same order as in
    // signUp().
    m_http->resetClient();
    User user = co_await getUserInfo();
    // Only a login the panel confirmed is remembered.
    co_await m_storage->saveCredentials(request.email, request.password, rememberCredentials);
    co_return user;
}

QCoro::Task<User> AuthService::signUp(RegisterRequest request)
{
    request.email = request.email.trimmed();
    const nlohmann::ordered_json body = co_await registerAccount(request);
    co_await acceptToken(body, QStringLiteral("注册失败：服务器未返回登录令牌"));
    // Stored before the user is fetched, so the address stays even when that fails; the password
    // is not saved on this path.
    co_await m_storage->setEmail(request.email);
    m_http->resetClient();
    co_return co_await getUserInfo();
}

// Touches no member of the service, but http must outlive the task. The token is handed in, so a
// caller can take it from storage before signOut() clears it there.
QCoro::Task<> AuthService::endSession(PanelHttp &http, QString token)
{
    PanelRequest request = PanelRequest::get(QStringLiteral("/user/logout"));
    request.endedToken = std::move(token);
    // Every failure ends in the log, so callers are not told whether the panel ended the session.
    try {
        co_await PanelCall::send(http, std::move(request));
        qCInfo(lcPanel) << "the session ended at the panel as well";
    } catch (...) {
        qCInfo(lcPanel) << "the panel did not end the session:"
                        << formatPanelApiError(std::current_exception());
    }
}

QCoro::Task<> AuthService::signOut()
{
    // Works on this side only and sends nothing to the panel. The token goes first, so the client
    // is reset when none is stored any more.
    co_await m_storage->clearToken();
    m_http->resetClient();
}
