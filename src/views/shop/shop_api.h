#pragma once

#include "common/async/process_instance.h"
#include "ostrel_panel/models/order_detail.h"
#include "ostrel_panel/models/order_list_item.h"
#include "ostrel_panel/models/payment_method.h"
#include "ostrel_panel/models/plan.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

// What the shop, purchase and order pages ask of the panel, and the system browser they
// hand payment links to. The process's instance calls the panel client's services; the
// gallery and tests put canned answers in its place.
class ShopApi : public QObject, public ProcessInstance<ShopApi> {
    Q_OBJECT

public:
    using QObject::QObject;

    // The instance the pages use: the one set, else the panel client's (one for the
    // process's life).
    static ShopApi *processInstance();

    virtual QCoro::Task<std::vector<Plan>> fetchPlans();
    virtual QCoro::Task<Plan> fetchPlanById(qint64 planId);
    virtual QCoro::Task<nlohmann::ordered_json> checkCoupon(QString code, qint64 planId,
                                                            QString period);
    virtual QCoro::Task<nlohmann::ordered_json> createOrder(qint64 planId, QString period,
                                                            std::optional<QString> couponCode);
    virtual QCoro::Task<std::vector<OrderListItem>> fetchOrders();
    virtual QCoro::Task<OrderDetail> fetchOrderDetail(QString tradeNo);
    virtual QCoro::Task<std::vector<PaymentMethod>> fetchPaymentMethods();
    virtual QCoro::Task<nlohmann::ordered_json> checkoutOrder(QString tradeNo, qint64 methodId);
    virtual QCoro::Task<> cancelOrder(QString tradeNo);
    // Opens an http(s) link in the system browser; false when the system refused.
    virtual bool openUrl(const QUrl &url);
};
