/*
 * Drives the purchase of one plan: it loads the plan, turns the selected period and the coupon
 * into a bill, and creates the order. The bill is worked out on each read from m_plan,
 * m_selectedKey and m_discount, so code that changes one of them must emit billChanged. Network
 * calls run in detached coroutines, and runLoad, runCoupon and runSubmit hold a QPointer to the
 * model because it may be deleted while they wait. A submission ends in finished or in a message,
 * and m_knownOrders and m_unsettled carry its findings over to the next attempt.
 */
#include "views/shop/plan_purchase_model.h"

#include "common/async/detached_task.h"
#include "ostrel_panel/api/panel_api_error.h"
#include "ostrel_panel/http/panel_http_exception.h"

#include <nlohmann/json.hpp>

namespace {

// A failure after which the panel may have made the order: the request may have reached
// it and no answer came back.
bool outcomeUnknown(const std::exception_ptr &error)
{
    // Rethrowing is how the type behind an exception_ptr is reached. An HTTP failure that carries
    // a response is an answer, and other exceptions count as settled too, so neither leads to a
    // search for a lost order.
    try {
        std::rethrow_exception(error);
    } catch (const PanelHttpException &failure) {
        return failure.mayHaveReachedServer() && !failure.response();
    } catch (...) {
        return false;
    }
}

} // namespace

PlanPurchaseModel::PlanPurchaseModel(QObject *parent)
    : QObject(parent)
{
}

QString PlanPurchaseModel::planName() const
{
    return m_plan ? m_plan->name : QString();
}

QString PlanPurchaseModel::transferLine() const
{
    if (!m_plan)
        return {};
    return QStringLiteral("流量: ") + m_plan->transferDisplay() +
           QStringLiteral("  |  设备: 以套餐说明为准");
}

QVariantList PlanPurchaseModel::options() const
{
    QVariantList list;
    if (!m_plan)
        return list;
    for (const ShopRules::PeriodOption &option : ShopRules::optionsFor(*m_plan)) {
        list.append(QVariantMap{
            {QStringLiteral("key"), option.priceKey},
            {QStringLiteral("label"), option.label},
            {QStringLiteral("priceText"), ShopRules::yuanText(option.price)},
            {QStringLiteral("perMonthText"), ShopRules::perMonthText(option).value_or(QString())},
            {QStringLiteral("selected"), m_selectedKey == option.priceKey},
        });
    }
    return list;
}

// Looks the key up among the plan's options on each call. A key that is not on offer gives
// nothing, and the bill then shows "-" and a price of 0.
std::optional<ShopRules::PeriodOption> PlanPurchaseModel::selected() const
{
    if (!m_plan || !m_selectedKey)
        return std::nullopt;
    for (ShopRules::PeriodOption &option : ShopRules::optionsFor(*m_plan)) {
        if (option.priceKey == *m_selectedKey)
            return std::move(option);
    }
    return std::nullopt;
}

QString PlanPurchaseModel::periodLabel() const
{
    const auto option = selected();
    return option ? option->label : QStringLiteral("-");
}

QString PlanPurchaseModel::priceText() const
{
    const auto option = selected();
    return ShopRules::yuanText(option ? option->price : 0);
}

QString PlanPurchaseModel::discountText() const
{
    return m_discount >= 1 ? QStringLiteral("-") + ShopRules::yuanText(m_discount) : QString();
}

qint64 PlanPurchaseModel::payable() const
{
    const auto option = selected();
    // A price of 1990 less a discount of 500 leaves 1490 cents. The clamp keeps the result from
    // going below 0.
    return ShopRules::clampPayable((option ? option->price : 0) - m_discount);
}

QString PlanPurchaseModel::payableText() const
{
    return ShopRules::yuanText(payable());
}

QString PlanPurchaseModel::buyText() const
{
    return QStringLiteral("立即购买 ") + payableText();
}

void PlanPurchaseModel::componentComplete()
{
    startDetached(runLoad(), QStringLiteral("[Shop]"));
}

ShopApi *PlanPurchaseModel::api() const
{
    return m_api ? m_api.data() : ShopApi::processInstance();
}

QCoro::Task<> PlanPurchaseModel::runLoad()
{
    QPointer<PlanPurchaseModel> self(this);
    std::optional<Plan> plan;
    QString error;
    try {
        plan = co_await api()->fetchPlanById(m_planId);
    } catch (...) {
        error = formatPanelApiError(std::current_exception());
    }
    if (!self)
        co_return;
    if (plan) {
        // The options must be read before the plan is moved into m_plan. The first one on offer
        // becomes the selection; a plan without a positive price leaves none.
        const auto options = ShopRules::optionsFor(*plan);
        m_selectedKey = options.empty() ? std::nullopt : std::optional(options.front().priceKey);
        m_plan = std::move(plan);
    } else {
        notify(QStringLiteral("加载失败: ") + error);
    }
    m_loading = false;
    emit planChanged();
    emit billChanged();
}

void PlanPurchaseModel::selectOption(const QString &priceKey)
{
    if (!m_plan)
        return;
    m_selectedKey = priceKey;
    // The discount was worked out from the price of the period selected before, so it cannot carry
    // over.
    m_discount = 0;
    emit billChanged();
}

void PlanPurchaseModel::validateCoupon()
{
    const auto option = selected();
    const QString code = m_couponText.trimmed();
    if (!option || code.isEmpty())
        return;
    startDetached(runCoupon(code, m_plan->id, option->priceKey, option->price),
                  QStringLiteral("[Shop]"));
}

QCoro::Task<> PlanPurchaseModel::runCoupon(QString code, qint64 planId, QString key, qint64 price)
{
    QPointer<PlanPurchaseModel> self(this);
    std::optional<qint64> discount;
    QString error;
    try {
        const nlohmann::ordered_json reply = co_await api()->checkCoupon(code, planId, key);
        discount = ShopRules::couponDiscount(reply, price);
    } catch (...) {
        error = formatPanelApiError(std::current_exception());
    }
    if (!self)
        co_return;
    // The answer was for the period selected when it was asked: another one chosen since
    // (which dropped the discount) must not get it.
    if (m_selectedKey != key || !m_plan || m_plan->id != planId)
        co_return;
    // A failed check arrives here without a discount, so it also clears one granted earlier.
    m_discount = discount.value_or(0);
    emit billChanged();
    notify(discount ? QStringLiteral("优惠券可用") : error);
}

void PlanPurchaseModel::submit()
{
    const auto option = selected();
    if (!option || m_submitting)
        return;
    const QString code = m_couponText.trimmed();
    // The typed code goes with the order whether or not it was checked; m_discount only shapes the
    // bill on show.
    startDetached(runSubmit(m_plan->id, m_plan->name, option->priceKey,
                            code.isEmpty() ? std::nullopt : std::optional(code)),
                  QStringLiteral("[Shop]"));
}

QCoro::Task<std::optional<QString>> PlanPurchaseModel::findLostOrder(QString planName, QString key)
{
    const std::vector<OrderListItem> orders = co_await api()->fetchOrders();
    co_return ShopRules::newPendingOrder(orders, m_knownOrders.value_or(QStringList()), planName,
                                         key);
}

QCoro::Task<> PlanPurchaseModel::runSubmit(qint64 planId, QString planName, QString key,
                                           std::optional<QString> coupon)
{
    QPointer<PlanPurchaseModel> self(this);
    // A QCoro task runs at once up to its first wait, so the flag is up before submit() returns
    // and a second tap is turned away.
    setSubmitting(true);
    std::optional<QString> tradeNo;
    QString error;
    bool answered = false;
    try {
        if (m_unsettled) {
            // The last attempt may have made the order: look for it before sending again.
            tradeNo = co_await findLostOrder(planName, key);
            if (!self)
                co_return;
            // Reached only when the search itself succeeded. If it found nothing, the creation
            // below is sent again and m_knownOrders stays as it was; if it threw, nothing is sent
            // and the flag stays up.
            m_unsettled = false;
        } else {
            try {
                const std::vector<OrderListItem> orders = co_await api()->fetchOrders();
                QStringList known;
                for (const OrderListItem &order : orders)
                    known << order.tradeNo;
                // The baseline for a later search: with A and B listed here, a matching pending C
                // that turns up afterwards is the new order.
                m_knownOrders = known;
            } catch (...) {
                // A list from an earlier attempt must not serve as this one's baseline. The
                // creation still goes ahead without it.
                m_knownOrders.reset();
            }
            if (!self)
                co_return;
        }
        if (!tradeNo) {
            const nlohmann::ordered_json reply =
                co_await api()->createOrder(planId, key, std::move(coupon));
            answered = true;
            tradeNo = ShopRules::tradeNoFromReply(reply);
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        error = formatPanelApiError(failure);
        // Once a reply has come, a failure to read it is not a lost answer. Without a baseline a
        // new order could not be told from an old one, so no search is set up.
        if (self && !answered && m_knownOrders && outcomeUnknown(failure))
            m_unsettled = true;
    }
    if (!self)
        co_return;
    // This stands after the handler because C++ does not allow co_await inside a catch block.
    if (m_unsettled && !tradeNo) {
        // The answer was lost on the way: the panel may have made the order all the same.
        try {
            tradeNo = co_await findLostOrder(planName, key);
        } catch (...) {
            // Still unknown; the next attempt looks again before it sends anything.
        }
        if (!self)
            co_return;
        if (tradeNo)
            m_unsettled = false;
    }
    setSubmitting(false);
    if (tradeNo) {
        emit finished(*tradeNo);
        co_return;
    }
    notify(error.isEmpty() ? QStringLiteral("创建订单失败") : error);
}

void PlanPurchaseModel::setSubmitting(bool submitting)
{
    if (m_submitting == submitting)
        return;
    m_submitting = submitting;
    emit submittingChanged();
}

void PlanPurchaseModel::notify(const QString &text) const
{
    (m_messenger ? m_messenger.data() : SnackMessenger::instance())->show(text);
}
