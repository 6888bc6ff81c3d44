#include "ostrel_panel/models/invite_detail.h"

#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/record_printer.h"

using namespace PanelJson;

QString InviteDetail::toString() const
{
    return RecordPrinter("InviteDetail")
        .field("tradeNo", tradeNo)
        .field("getAmount", getAmount)
        .field("createdAt", createdAt)
        .toString();
}

InviteDetail inviteDetailFromJson(const Json &json)
{
    requireObject(json, QStringLiteral("invite detail"));
    InviteDetail detail;
    readInt(json, "id");
    detail.tradeNo = readText(json, "trade_no", QString());
    readInt(json, "order_amount");
    detail.getAmount = readInt(json, "get_amount", 0);
    detail.createdAt = readInt(json, "created_at");
    return detail;
}
