/*
 * Loads one order with the payment methods, derives the displayed amounts from them, and runs
 * checkout and cancelling as detached coroutines. load() starts when QML has set the properties
 * and again after a successful cancel. Amounts are not stored: they are computed on demand from
 * m_order, m_methods and m_selectedMethod, so a change to these must be followed by the matching
 * signal. Each coroutine holds a QPointer to the model, because the page may be gone when a
 * request returns.
 */
#include "views/shop/order_detail_model.h"

#include "common/async/detached_task.h"
#include "ostrel_panel/api/panel_api_error.h"
#include "ostrel_panel/api/panel_format_error.h"
#include "ostrel_panel/api/panel_state_error.h"
#include "views/shop/order_rules.h"
#include "views/shop/shop_rules.h"

#include <nlohmann/json.hpp>

namespace {

QVariantMap line(const QString &label, const QString &value)
{
    return {{QStringLiteral("label"), label}, {QStringLiteral("value"), value}};
}

} // namespace

OrderDetailModel::OrderDetailModel(QObject *parent)
    : PanelPageModel(parent)
{
}

bool OrderDetailModel::pending() const
{
    // Without a loaded order this is false, which also blocks paying and the cancel request.
    return m_order && OrderRules::isPending(*m_order);
}

QString OrderDetailModel::statusText() const
{
    return m_order ? OrderRules::statusText(m_order->status) : QString();
}

QVariantList OrderDetailModel::facts() const
{
    if (!m_order)
        return {};
    const OrderDetail &order = *m_order;
    const QString none = QStringLiteral("-");
    // The plan may be missing from an order; its name, traffic and speed then show "-", while the
    // price falls back inside priceByPeriod().
    const auto &plan = order.plan;
    return {
        line(QStringLiteral("下单时间"), OrderRules::detailTime(order.createdAt)),
        line(QStringLiteral("套餐名称"), plan ? plan->name : none),
        line(QStringLiteral("套餐周期"), order.periodText()),
        line(QStringLiteral("套餐流量"), plan ? plan->transferEnableDisplay() : none),
        line(QStringLiteral("带宽速率"),
             plan && plan->speedLimit ? QString::number(*plan->speedLimit) + QStringLiteral(" Mbps")
                                      : none),
        line(QStringLiteral("原价"), ShopRules::yuanText(OrderRules::priceByPeriod(order))),
    };
}

QVariantList OrderDetailModel::methods() const
{
    QVariantList list;
    for (const PaymentMethod &method : m_methods) {
        // "selected" is worked out per call from m_selectedMethod, which is why the list is
        // announced by amountsChanged and not only after a load.
        list.append(QVariantMap{{QStringLiteral("id"), method.id},
                                {QStringLiteral("name"), method.name},
                                {QStringLiteral("selected"), m_selectedMethod == method.id}});
    }
    return list;
}

qint64 OrderDetailModel::fee() const
{
    return m_order ? OrderRules::feeAmount(*m_order, m_methods, m_selectedMethod) : 0;
}

qint64 OrderDetailModel::payable() const
{
    // The fee goes in as an argument; finalPayable() ignores it once the order is no longer
    // pending.
    return m_order ? OrderRules::finalPayable(*m_order, fee()) : 0;
}

QVariantList OrderDetailModel::amountLines() const
{
    if (!m_order)
        return {};
    const OrderDetail &order = *m_order;
    QVariantList lines{
        line(QStringLiteral("原价"), ShopRules::yuanText(OrderRules::priceByPeriod(order)))};
    // Missing, zero and negative amounts give no line, so only real deductions appear, each with a
    // minus sign.
    const auto deduction = [&lines](const char *label, const std::optional<qint64> &amount) {
        if (amount.value_or(0) > 0)
            lines.append(
                line(QString::fromUtf8(label), QStringLiteral("-") + ShopRules::yuanText(*amount)));
    };
    deduction("优惠", order.discountAmount);
    deduction("折抵", order.surplusAmount);
    deduction("余额", order.balanceAmount);
    // A pending order shows the fee of the method chosen now, which changes with the selection.
    // Any other order shows the handling amount recorded in it.
    const qint64 handling = pending() ? fee() : order.handlingAmount.value_or(0);
    if (handling > 0)
        lines.append(
            line(QStringLiteral("手续费"), QStringLiteral("+") + ShopRules::yuanText(handling)));
    return lines;
}

QString OrderDetailModel::payableText() const
{
    return ShopRules::yuanText(payable());
}

QString OrderDetailModel::payButtonText() const
{
    return QStringLiteral("立即支付 ") + payableText();
}

void OrderDetailModel::componentComplete()
{
    // Loading waits until here because m_tradeNo is a QML property and is not yet set in the
    // constructor.
    load();
}

ShopApi *OrderDetailModel::api() const
{
    // An API given through setApi() wins. If none was set, or that object has been destroyed, the
    // QPointer is null and the process-wide one is used.
    return m_api ? m_api.data() : ShopApi::processInstance();
}

void OrderDetailModel::load()
{
    startDetached(runLoad(), QStringLiteral("[Orders]"));
}

QCoro::Task<> OrderDetailModel::runLoad()
{
    QPointer<OrderDetailModel> self(this);
    // The number identifies this load, so an older one that finishes late can be recognised below.
    const quint64 load = beginLoad();
    // Both requests are under way at once; both must succeed.
    auto orderTask = api()->fetchOrderDetail(m_tradeNo);
    auto methodsTask = api()->fetchPaymentMethods();
    std::optional<OrderDetail> order;
    std::optional<std::vector<PaymentMethod>> methods;
    std::exception_ptr failure;
    // Each task has its own try block, so the second is still awaited when the first fails. The
    // first failure is the one kept for the message.
    try {
        order = co_await std::move(orderTask);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        methods = co_await std::move(methodsTask);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    // self must be tested first, since isNewest() is a member call. A superseded load leaves the
    // state to the newer one.
    if (!self || !isNewest(load))
        co_return;
    if (failure) {
        // A failed load drops the order, so hasOrder turns false and no old amounts stay on show.
        m_order.reset();
    } else {
        m_order = std::move(order);
        m_methods = std::move(*methods);
        // Every successful load with methods selects the first one again, replacing the user's
        // earlier choice.
        if (!m_methods.empty())
            m_selectedMethod = m_methods.front().id;
    }
    endLoad(failure ? formatPanelApiError(failure) : QString());
    emit orderChanged();
    emit amountsChanged();
}

void OrderDetailModel::selectMethod(qint64 methodId)
{
    m_selectedMethod = methodId;
    emit amountsChanged();
}

void OrderDetailModel::pay()
{
    // m_paying keeps a second tap from starting another checkout while one is under way.
    if (!m_order || !m_selectedMethod || !pending() || m_paying)
        return;
    startDetached(runPay(m_tradeNo, *m_selectedMethod), QStringLiteral("[Orders]"));
}

// The trade number is taken by value, so the coroutine owns its copy across the suspension.
QCoro::Task<> OrderDetailModel::runPay(QString tradeNo, qint64 methodId)
{
    QPointer<OrderDetailModel> self(this);
    setPaying(true);
    try {
        const nlohmann::ordered_json reply = co_await api()->checkoutOrder(tradeNo, methodId);
        if (!self)
            co_return;
        // A paid reply is handled before any link is looked for. The paying state is cleared
        // before finished is emitted, because the page may close in response.
        if (OrderRules::paidAtCheckout(reply)) {
            setPaying(false);
            notify(QStringLiteral("支付完成！"));
            emit finished(true);
            co_return;
        }
        if (const std::optional<QString> link = OrderRules::extractPayUrl(reply)) {
            // Only an http(s) address goes to the system browser.
            const QUrl url = OrderRules::paymentLink(*link);
            // Both throws land in the catch below, so a bad link and a browser that does not open
            // are reported like a failed request.
            if (url.isEmpty())
                throw PanelFormatError(QStringLiteral("Invalid payment link"));
            if (!api()->openUrl(url))
                throw PanelStateError(QStringLiteral("The browser could not be opened"));
            emit paymentWaitRequested();
        } else {
            notify(QStringLiteral("未返回支付链接，请稍后重试"));
        }
    } catch (...) {
        if (self)
            notify(QStringLiteral("支付失败: ") + formatPanelApiError(std::current_exception()));
    }
    // Reached after a link was opened, no link was returned or an error was shown, so the button
    // is released in each case.
    if (self)
        setPaying(false);
}

void OrderDetailModel::requestCancel()
{
    if (pending())
        emit cancelConfirmationRequested();
}

void OrderDetailModel::confirmCancel(bool confirmed)
{
    // Pending is checked in requestCancel(), not here; the request itself decides if the status
    // has changed meanwhile.
    if (confirmed && m_order)
        startDetached(runCancel(m_tradeNo), QStringLiteral("[Orders]"));
}

QCoro::Task<> OrderDetailModel::runCancel(QString tradeNo)
{
    QPointer<OrderDetailModel> self(this);
    QString error;
    bool cancelled = false;
    try {
        co_await api()->cancelOrder(tradeNo);
        cancelled = true;
    } catch (...) {
        error = formatPanelApiError(std::current_exception());
    }
    if (!self)
        co_return;
    // Reloading fetches the new status from the panel instead of setting it locally.
    if (cancelled)
        load();
    else
        notify(error);
}

void OrderDetailModel::setPaying(bool paying)
{
    if (m_paying == paying)
        return;
    m_paying = paying;
    emit payingChanged();
}

void OrderDetailModel::notify(const QString &text) const
{
    (m_messenger ? m_messenger.data() : SnackMessenger::instance())->show(text);
}
