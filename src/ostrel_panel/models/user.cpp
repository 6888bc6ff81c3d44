/*
 * Reads the logged-in user through a field table and chooses the name to show;
 * AuthService::getUserInfo() is where a reply becomes a User.
 */
#include "ostrel_panel/models/user.h"

#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/panel_rules.h"

using namespace panel_rules;

QString User::displayName() const
{
    // Presence decides, not content: an empty nickname is returned as it is and the username is
    // not tried.
    if (nickname)
        return *nickname;
    if (username)
        return *username;
    const qsizetype at = email.indexOf(u'@');
    return at < 0 ? email : email.left(at);
}

// Only the first seven rows fill a member; the rest are record::check rows, so adding a member
// means turning its row into a TAVRIX_FIELD.
constexpr record::Field kUserFields[] = {
    TAVRIX_FIELD(User, email, "email", Text),
    TAVRIX_FIELD(User, balance, "balance", Int),
    TAVRIX_FIELD(User, autoRenewal, "auto_renewal", Int),
    TAVRIX_FIELD(User, remindExpire, "remind_expire", Int),
    TAVRIX_FIELD(User, remindTraffic, "remind_traffic", Int),
    TAVRIX_FIELD(User, nickname, "nickname", Text),
    TAVRIX_FIELD(User, username, "username", Text),
    record::check<qint64, Int>("id"),
    record::check<qint64, Int>("created_at"),
    record::check<qint64, Int>("commission_balance"),
    record::check<qint64, Int>("is_admin"),
    record::check<qint64, Int>("banned"),
    record::check<qint64, Int>("expired_at"),
    record::check<qint64, Int>("transfer_enable"),
    record::check<qint64, Int>("device_limit"),
    record::check<qint64, Int>("plan_id"),
    record::check<qint64, Int>("last_login_at"),
    record::check<QString, Text>("avatar_url"),
    record::check<QString, Text>("uuid"),
    record::check<QString, Text>("token"),
};
constexpr record::Table kUserTable{"User", kUserFields, panel_rules::tableNotObject, "user"};

TAVRIX_PANEL_RECORD(User, kUserTable, userFromJson)
