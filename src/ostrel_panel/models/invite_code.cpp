#include "ostrel_panel/models/invite_code.h"

#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/record_printer.h"

using namespace PanelJson;

QString InviteCode::toString() const
{
    return RecordPrinter("InviteCode").field("code", code).field("pv", pv).toString();
}

InviteCode inviteCodeFromJson(const Json &json)
{
    requireObject(json, QStringLiteral("invite code"));
    InviteCode code;
    // "id", "user_id", "status", "created_at" and "updated_at" are read leniently and
    // never fail; none is kept.
    code.code = readText(json, "code", QString());
    code.pv = readLenientInt(json, "pv");
    return code;
}
