#pragma once

#include "ostrel_panel/http/panel_http.h"
#include "ostrel_panel/models/order_detail.h"
#include "ostrel_panel/models/order_list_item.h"
#include "ostrel_panel/models/payment_method.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

// Orders, payment and coupons. Amounts in cents; a period is named by its price key.
class OrderService {
public:
    // The panel client it talks through; the process's own unless given. A service must
    // outlive the calls it starts.
    explicit OrderService(PanelHttp &http = PanelHttp::instance());

    QCoro::Task<std::vector<PaymentMethod>> fetchPaymentMethods();
    // Reads both the plain and the paged form of the list.
    QCoro::Task<std::vector<OrderListItem>> fetchOrders();
    QCoro::Task<OrderDetail> fetchOrderDetail(QString tradeNo);
    // The reply body; the purchase page takes the trade number from it.
    QCoro::Task<nlohmann::ordered_json> createOrder(qint64 planId, QString period,
                                                    std::optional<QString> couponCode);
    // The trade number of a balance top-up.
    QCoro::Task<QString> createDepositOrder(qint64 amount);
    QCoro::Task<nlohmann::ordered_json> checkoutOrder(QString tradeNo, qint64 methodId);
    QCoro::Task<> cancelOrder(QString tradeNo);
    QCoro::Task<nlohmann::ordered_json> checkCoupon(QString code, qint64 planId, QString period);

private:
    PanelHttp *m_http;
};
