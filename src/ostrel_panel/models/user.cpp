#include "ostrel_panel/models/user.h"

#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/record_printer.h"

using namespace PanelJson;

QString User::displayName() const
{
    if (nickname)
        return *nickname;
    if (username)
        return *username;
    const qsizetype at = email.indexOf(u'@');
    return at < 0 ? email : email.left(at);
}

QString User::toString() const
{
    return RecordPrinter("User")
        .field("email", email)
        .field("balance", balance)
        .field("autoRenewal", autoRenewal)
        .field("remindExpire", remindExpire)
        .field("remindTraffic", remindTraffic)
        .field("nickname", nickname)
        .field("username", username)
        .toString();
}

User userFromJson(const Json &json)
{
    requireObject(json, QStringLiteral("user"));
    User user;
    user.email = readText(json, "email", QString());
    user.balance = readInt(json, "balance", 0);
    user.autoRenewal = readInt(json, "auto_renewal");
    user.remindExpire = readInt(json, "remind_expire");
    user.remindTraffic = readInt(json, "remind_traffic");
    user.nickname = readText(json, "nickname");
    user.username = readText(json, "username");
    // Read for their kinds only.
    for (const char *key :
         {"id", "created_at", "commission_balance", "is_admin", "banned", "expired_at",
          "transfer_enable", "device_limit", "plan_id", "last_login_at"})
        readInt(json, key);
    for (const char *key : {"avatar_url", "uuid", "token"})
        readText(json, key);
    return user;
}
