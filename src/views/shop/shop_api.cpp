/*
 * Gives the shop pages one replaceable object for panel calls. Each panel method passes its
 * arguments to a plan or order service made for that call and awaits the result, so no state is
 * kept between calls and a service's exception reaches the caller. The service is a temporary that
 * lives in the coroutine until the awaited expression is done.
 */
#include "views/shop/shop_api.h"

#include "ostrel_panel/services/order_service.h"
#include "ostrel_panel/services/plan_service.h"

#include <QDesktopServices>

#include <nlohmann/json.hpp>

ShopApi *ShopApi::processInstance()
{
    if (ShopApi *set = ProcessInstance::processInstance())
        return set;
    // Made on first use and never deleted, so pointers to it stay valid until the process ends.
    // The instance that was set is looked up first on each call, so one set later still takes
    // over.
    static auto *fallback = new ShopApi(nullptr);
    return fallback;
}

QCoro::Task<std::vector<Plan>> ShopApi::fetchPlans()
{
    co_return co_await PlanService().fetchPlans();
}

QCoro::Task<Plan> ShopApi::fetchPlanById(qint64 planId)
{
    co_return co_await PlanService().fetchPlanById(planId);
}

QCoro::Task<nlohmann::ordered_json> ShopApi::checkCoupon(QString code, qint64 planId,
                                                         QString period)
{
    co_return co_await OrderService().checkCoupon(std::move(code), planId, std::move(period));
}

QCoro::Task<nlohmann::ordered_json> ShopApi::createOrder(qint64 planId, QString period,
                                                         std::optional<QString> couponCode)
{
    co_return co_await OrderService().createOrder(planId, std::move(period), std::move(couponCode));
}

QCoro::Task<std::vector<OrderListItem>> ShopApi::fetchOrders()
{
    co_return co_await OrderService().fetchOrders();
}

QCoro::Task<OrderDetail> ShopApi::fetchOrderDetail(QString tradeNo)
{
    co_return co_await OrderService().fetchOrderDetail(std::move(tradeNo));
}

QCoro::Task<std::vector<PaymentMethod>> ShopApi::fetchPaymentMethods()
{
    co_return co_await OrderService().fetchPaymentMethods();
}

QCoro::Task<nlohmann::ordered_json> ShopApi::checkoutOrder(QString tradeNo, qint64 methodId)
{
    co_return co_await OrderService().checkoutOrder(std::move(tradeNo), methodId);
}

QCoro::Task<> ShopApi::cancelOrder(QString tradeNo)
{
    co_await OrderService().cancelOrder(std::move(tradeNo));
}

bool ShopApi::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
