/*
 * Takes an order through the panel, from its creation to checkout or cancelling, with coupons and
 * payment methods beside it. The trade number ties the steps together: creating an order yields
 * it, and the detail, checkout and cancel calls need it. The two list readers answer unusable
 * "data" with an empty list, while the detail and top-up calls throw when there is nothing to work
 * with. Plan orders, checkout and the coupon check return the reply body whole, so the caller
 * reads the outcome from it.
 */
#include "ostrel_panel/services/order_service.h"

#include "ostrel_panel/api/panel_state_error.h"
#include "ostrel_panel/services/panel_call.h"
#include "ostrel_panel/services/panel_reply.h"

OrderService::OrderService(PanelHttp &http)
    : m_http(&http)
{
}

QCoro::Task<std::vector<PaymentMethod>> OrderService::fetchPaymentMethods()
{
    const PanelResponse response =
        co_await PanelCall::get(*m_http, QStringLiteral("/user/order/getPaymentMethod"));
    co_return PanelReply::dataList(response, paymentMethodFromJson);
}

QCoro::Task<std::vector<OrderListItem>> OrderService::fetchOrders()
{
    const PanelResponse response =
        co_await PanelCall::get(*m_http, QStringLiteral("/user/order/fetch"));
    const nlohmann::ordered_json *data = PanelReply::data(response);
    // The paged form nests the list one level deeper: {"data": {"data": [...]}} is unwrapped once,
    // while {"data": [...]} is used as it stands. The inner lookup may give nullptr, which is why
    // the null test comes after it.
    if (data && data->is_object())
        data = PanelJson::member(*data, "data");
    if (!data || !data->is_array())
        co_return std::vector<OrderListItem>{};
    co_return PanelJson::readRecordList(*data, orderListItemFromJson);
}

QCoro::Task<OrderDetail> OrderService::fetchOrderDetail(QString tradeNo)
{
    // The time stamp makes the query differ between calls, so that a cached reply does not hide a
    // change in the order's state.
    QList<QPair<QString, QString>> query = {{QStringLiteral("trade_no"), tradeNo},
                                            {QStringLiteral("ts"), PanelCall::cacheBreaker()}};
    const PanelResponse response =
        co_await PanelCall::get(*m_http, QStringLiteral("/user/order/detail"), std::move(query));
    if (response.body.is_null())
        throw PanelStateError(QStringLiteral("Empty order detail"));
    const nlohmann::ordered_json *data = PanelReply::dataObject(response);
    // Without a "data" object the body itself is read as the order, which is why only a null body
    // is turned away above.
    co_return orderDetailFromJson(data ? *data : response.body);
}

QCoro::Task<nlohmann::ordered_json> OrderService::createOrder(qint64 planId, QString period,
                                                              std::optional<QString> couponCode)
{
    nlohmann::ordered_json body = {{"plan_id", planId}, {"period", period.toStdString()}};
    // Without a coupon the key is left out altogether rather than sent as null.
    if (couponCode)
        body["coupon_code"] = couponCode->toStdString();
    const PanelResponse response =
        co_await PanelCall::post(*m_http, QStringLiteral("/user/order/save"), std::move(body));
    co_return PanelReply::objectOrEmpty(response);
}

QCoro::Task<QString> OrderService::createDepositOrder(qint64 amount)
{
    // A top-up uses the same path as a plan order and is told apart by plan 0 and the period
    // "deposit". The amount is in cents, so 50.00 goes out as 5000.
    nlohmann::ordered_json body = {
        {"plan_id", 0}, {"period", "deposit"}, {"deposit_amount", amount}};
    const PanelResponse response =
        co_await PanelCall::post(*m_http, QStringLiteral("/user/order/save"), std::move(body));
    const nlohmann::ordered_json *data = PanelReply::data(response);
    // Here "data" itself is the trade number. Without a non-empty text there is nothing to check
    // out later, so the call fails.
    if (!data || !data->is_string() || data->get<std::string>().empty())
        throw PanelStateError(QStringLiteral("创建充值订单失败"));
    co_return QString::fromStdString(data->get<std::string>());
}

QCoro::Task<nlohmann::ordered_json> OrderService::checkoutOrder(QString tradeNo, qint64 methodId)
{
    nlohmann::ordered_json body = {{"trade_no", tradeNo.toStdString()}, {"method", methodId}};
    const PanelResponse response =
        co_await PanelCall::post(*m_http, QStringLiteral("/user/order/checkout"), std::move(body));
    co_return PanelReply::objectOrEmpty(response);
}

QCoro::Task<> OrderService::cancelOrder(QString tradeNo)
{
    nlohmann::ordered_json body = {{"trade_no", tradeNo.toStdString()}};
    co_await PanelCall::post(*m_http, QStringLiteral("/user/order/cancel"), std::move(body));
}

QCoro::Task<nlohmann::ordered_json> OrderService::checkCoupon(QString code, qint64 planId,
                                                              QString period)
{
    // Built by hand and passed to send, because PanelCall::post gives no access to the request's
    // flags before it leaves.
    PanelRequest request = PanelRequest::post(
        QStringLiteral("/user/coupon/check"),
        {{"code", code.toStdString()}, {"plan_id", planId}, {"period", period.toStdString()}});
    // Checking a coupon changes nothing.
    request.repeatable = true;
    const PanelResponse response = co_await PanelCall::send(*m_http, std::move(request));
    co_return PanelReply::objectOrEmpty(response);
}
