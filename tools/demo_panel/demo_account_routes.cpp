// Passport, guest and account routes of the demo panel.
#include "demo_panel.h"
#include "demo_text.h"

#include <QRandomGenerator>
#include <QUuid>

#include <cstdio>

using Json = nlohmann::ordered_json;
using DemoText::number;
using DemoText::optionalJson;
using DemoText::text;

// An unknown address and a wrong password get the same answer. In the reply, token is the
// account's lasting subscription token, while auth_data is the new session, the value that
// logout() compares with the call's token.
DemoReply DemoPanel::login(const DemoCall &call)
{
    DemoUser *user = userByEmail(text(call.body, "email").trimmed());
    if (!user || user->password != text(call.body, "password"))
        return DemoReply::refuse(400, QStringLiteral("邮箱或密码错误"));
    const QString session = newToken();
    // Sessions are pairs of token and user id. One is added per login, so earlier logins of the
    // account stay open.
    m_sessions.emplace_back(session, user->id);
    return DemoReply::data({{"token", user->subscribeToken.toStdString()},
                            {"is_admin", 0},
                            {"auth_data", session.toStdString()}});
}

// The checks run first and nothing is stored until they have passed, so a refused call leaves no
// partial account. The address is trimmed, but the password is kept exactly as sent.
DemoReply DemoPanel::registerAccount(const DemoCall &call)
{
    const QString email = text(call.body, "email").trimmed();
    const QString password = text(call.body, "password");
    if (!email.contains(u'@'))
        return DemoReply::invalid("email", QStringLiteral("邮箱格式不正确"));
    // Seven characters are refused and eight are accepted.
    if (password.size() < 8)
        return DemoReply::invalid("password", QStringLiteral("密码必须大于8个字符"));
    // The confirmation is compared only when the client sends one.
    if (call.body.contains("password_confirmation") &&
        text(call.body, "password_confirmation") != password)
        return DemoReply::invalid("password", QStringLiteral("两次输入的密码不一致"));
    if (userByEmail(email))
        return DemoReply::refuse(400, QStringLiteral("邮箱已在系统中存在"));
    // Stays unset when no code is sent or the code is blank, which registers the account without
    // an inviter. A code that is not blank must match, or the registration is refused.
    std::optional<qint64> inviter;
    if (call.body.contains("invite_code")) {
        const QString code = text(call.body, "invite_code").trimmed();
        if (!code.isEmpty()) {
            for (const DemoInviteCode &invite : m_inviteCodes) {
                if (invite.code == code)
                    inviter = invite.userId;
            }
            if (!inviter)
                return DemoReply::refuse(400, QStringLiteral("邀请码无效"));
        }
    }
    DemoUser user;
    // The counter holds the last id given out, so it is raised before use: at 7, the new user gets
    // 8.
    user.id = ++m_nextId;
    user.email = email;
    user.password = password;
    user.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    user.subscribeToken = newToken();
    user.createdAt = now();
    user.invitedBy = inviter;
    m_users.push_back(user);
    // Registering also signs the user in, with the same reply fields as login().
    const QString session = newToken();
    m_sessions.emplace_back(session, user.id);
    return DemoReply::data({{"token", user.subscribeToken.toStdString()},
                            {"is_admin", 0},
                            {"auth_data", session.toStdString()}});
}

// With isforget set to 1 the address must belong to an account. Otherwise an address without one
// is accepted too, as it is needed before registering.
DemoReply DemoPanel::sendEmailVerify(const DemoCall &call)
{
    const QString email = text(call.body, "email").trimmed();
    if (!email.contains(u'@'))
        return DemoReply::invalid("email", QStringLiteral("邮箱格式不正确"));
    if (number(call.body, "isforget").value_or(0) == 1 && !userByEmail(email))
        return DemoReply::refuse(400, QStringLiteral("该邮箱不存在系统中"));
    // The upper bound is exclusive, so codes run from 100000 to 999999 and have six digits without
    // padding.
    const QString code = QString::number(QRandomGenerator::system()->bounded(100000, 1000000));
    // Dropping the earlier code first keeps one entry per address, so only the newest code works.
    std::erase_if(m_emailCodes, [&](const auto &entry) { return entry.first == email; });
    m_emailCodes.emplace_back(email, code);
    // The demo has no mail server: the code goes to the console of whoever started it.
    std::printf("[demo-panel] e-mail code for %s: %s\n", qPrintable(email), qPrintable(code));
    // Output to a pipe or file may be buffered, which would hold the code back while the user
    // waits for it.
    std::fflush(stdout);
    return DemoReply::data(true);
}

// The code is used up only when the reset succeeds. A password that is too short is refused before
// the erase, so the user can try again with the same code.
DemoReply DemoPanel::forgetPassword(const DemoCall &call)
{
    const QString email = text(call.body, "email").trimmed();
    const QString password = text(call.body, "password");
    const QString code = text(call.body, "email_code").trimmed();
    const auto entry = std::find_if(m_emailCodes.begin(), m_emailCodes.end(), [&](const auto &e) {
        return e.first == email && e.second == code;
    });
    if (code.isEmpty() || entry == m_emailCodes.end())
        return DemoReply::refuse(400, QStringLiteral("邮箱验证码有误"));
    if (password.size() < 8)
        return DemoReply::invalid("password", QStringLiteral("密码必须大于8个字符"));
    // A matching code does not prove that an account exists, since sendEmailVerify() also issues
    // codes to unregistered addresses.
    DemoUser *user = userByEmail(email);
    if (!user)
        return DemoReply::refuse(400, QStringLiteral("该邮箱不存在系统中"));
    user->password = password;
    m_emailCodes.erase(entry);
    // Ends every session of the account, so each device has to log in again with the new password.
    std::erase_if(m_sessions, [&](const auto &session) { return session.second == user->id; });
    return DemoReply::data(true);
}

// The answers are fixed apart from app_url. The zeros for e-mail verification and forced
// invitation agree with registerAccount(), which asks for no e-mail code and takes an invitation
// as optional.
DemoReply DemoPanel::siteConfig(const DemoCall &)
{
    return DemoReply::data({
        {"tos_url", nullptr},
        {"is_email_verify", 0},
        {"is_invite_force", 0},
        {"email_whitelist_suffix", 0},
        {"is_recaptcha", 0},
        {"recaptcha_site_key", nullptr},
        {"site_name", "Tavrix Demo"},
        {"app_description", "Tavrix 本地演示面板"},
        {"app_url", m_baseUrl.toStdString()},
        {"logo", nullptr},
    });
}

DemoReply DemoPanel::fetchPlans(const DemoCall &call)
{
    if (call.query.hasQueryItem(QStringLiteral("id"))) {
        // toLongLong() gives 0 for text that is not a number, so such an id is looked up as plan
        // 0.
        const DemoPlan *found = plan(call.query.queryItemValue(QStringLiteral("id")).toLongLong());
        if (!found)
            return DemoReply::refuse(400, QStringLiteral("该订阅不存在"));
        return DemoReply::data(planJson(*found));
    }
    // Made an array explicitly, because a default Json value is null and a panel without plans
    // would then answer null instead of an empty list.
    Json plans = Json::array();
    for (const DemoPlan &entry : m_plans)
        plans.push_back(planJson(entry));
    return DemoReply::data(plans);
}

// The three platforms report the one version from the panel's options, with download links under
// the panel's own address.
DemoReply DemoPanel::appVersion(const DemoCall &)
{
    return DemoReply::data({
        {"windows_version", m_options.appVersion.toStdString()},
        {"windows_download_url",
         (m_baseUrl + QStringLiteral("/download/Tavrix.exe")).toStdString()},
        {"macos_version", m_options.appVersion.toStdString()},
        {"macos_download_url", (m_baseUrl + QStringLiteral("/download/Tavrix.dmg")).toStdString()},
        {"android_version", m_options.appVersion.toStdString()},
        {"android_download_url",
         (m_baseUrl + QStringLiteral("/download/Tavrix.apk")).toStdString()},
    });
}

// Reads call.user without a null check, so the account must have been resolved before this route
// is called.
DemoReply DemoPanel::userInfo(const DemoCall &call)
{
    return DemoReply::data(userJson(*call.user));
}

// Succeeds even when no session matches the token, so logging out twice gives the same answer.
DemoReply DemoPanel::logout(const DemoCall &call)
{
    // The session of the token ends; the account's other sessions go on.
    std::erase_if(m_sessions,
                  [&](const auto &session) { return session.first.toUtf8() == call.token; });
    return DemoReply::data(true);
}

DemoReply DemoPanel::getSubscribe(const DemoCall &call)
{
    const DemoUser &user = *call.user;
    Json data = {
        {"plan_id", optionalJson(user.planId)},
        {"token", user.subscribeToken.toStdString()},
        {"expired_at", optionalJson(user.expiredAt)},
        {"u", user.u},
        {"d", user.d},
        {"transfer_enable", user.transferEnable},
        {"device_limit", nullptr},
        {"email", user.email.toStdString()},
        {"uuid", user.uuid.toStdString()},
        {"alive_ip", 1},
        {"subscribe_url",
         (m_baseUrl + QStringLiteral("/sub/") + user.subscribeToken).toStdString()},
        {"reset_day", 15},
    };
    // The plan key is added only when the user has a plan and that plan still exists; otherwise
    // the reply lacks the key altogether.
    if (user.planId) {
        if (const DemoPlan *current = plan(*user.planId))
            data["plan"] = planJson(*current);
    }
    return DemoReply::data(data);
}

// Unlike forgetPassword(), this leaves the account's sessions open, so the caller stays signed in.
DemoReply DemoPanel::changePassword(const DemoCall &call)
{
    if (text(call.body, "old_password") != call.user->password)
        return DemoReply::refuse(400, QStringLiteral("旧密码有误"));
    const QString password = text(call.body, "new_password");
    if (password.size() < 8)
        return DemoReply::invalid("new_password", QStringLiteral("密码必须大于8个字符"));
    call.user->password = password;
    return DemoReply::data(true);
}

// A partial update: a field that yields no number keeps its stored value. Other values are reduced
// to a flag, so 5 is stored as 1 and 0 as 0.
DemoReply DemoPanel::updateUser(const DemoCall &call)
{
    if (const auto value = number(call.body, "remind_expire"))
        call.user->remindExpire = *value ? 1 : 0;
    if (const auto value = number(call.body, "remind_traffic"))
        call.user->remindTraffic = *value ? 1 : 0;
    if (const auto value = number(call.body, "auto_renewal"))
        call.user->autoRenewal = *value ? 1 : 0;
    return DemoReply::data(true);
}

DemoReply DemoPanel::redeemGiftCard(const DemoCall &call)
{
    const QString code = text(call.body, "giftcard").trimmed();
    // Iterates by reference, so that marking the card as used changes the stored card and a second
    // attempt is refused.
    for (DemoGiftCard &card : m_giftCards) {
        if (card.code.compare(code, Qt::CaseInsensitive) != 0)
            continue;
        if (card.used)
            return DemoReply::refuse(400, QStringLiteral("该礼品卡已被使用"));
        card.used = true;
        call.user->balance += card.balance;
        // Built with json() because type and value sit beside data in the reply, not inside it.
        return DemoReply::json(200, {{"data", true}, {"type", 1}, {"value", card.balance}});
    }
    return DemoReply::refuse(400, QStringLiteral("礼品卡无效"));
}

DemoReply DemoPanel::userConfig(const DemoCall &)
{
    return DemoReply::data({
        {"is_telegram", 0},
        {"telegram_discuss_link", nullptr},
        {"stripe_pk", nullptr},
        {"withdraw_methods", {"支付宝", "USDT", "Paypal"}},
        {"withdraw_close", 0},
        {"currency", "CNY"},
        {"currency_symbol", "¥"},
        {"commission_distribution_enable", 0},
        {"commission_distribution_l1", nullptr},
        {"commission_distribution_l2", nullptr},
        {"commission_distribution_l3", nullptr},
    });
}
