/*
 * Builds an order detail on top of the list item, reusing its reader and its text.
 */
#include "ostrel_panel/models/order_detail.h"

#include "ostrel_panel/utils/panel_json.h"

QString OrderDetail::toString() const
{
    const QString base = OrderListItem::toString();
    // Swaps only the leading type name, so the list item's text has to begin with exactly
    // "OrderListItem".
    return QStringLiteral("OrderDetail") + base.mid(QStringLiteral("OrderListItem").size());
}

OrderDetail orderDetailFromJson(const nlohmann::ordered_json &json)
{
    OrderDetail detail;
    // Fills the base part alone; OrderDetail adds no members.
    static_cast<OrderListItem &>(detail) = orderListItemFromJson(json);
    // Called for its check only: the value is dropped.
    PanelJson::readInt(json, "refund_amount");
    return detail;
}
