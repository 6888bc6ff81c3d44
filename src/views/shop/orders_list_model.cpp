/*
 * Serves the user's orders to a QML list and opens the detail page of one. The list loads when the
 * component is complete and again after a detail page is done, so a payment or cancel made there
 * shows up. Rows live in m_orders, which data() reads and endLoad() receives together with the new
 * orders and any error text.
 */
#include "views/shop/orders_list_model.h"

#include "common/async/detached_task.h"
#include "ostrel_panel/api/panel_api_error.h"
#include "views/shop/order_rules.h"
#include "views/shop/shop_rules.h"

OrdersListModel::OrdersListModel(QObject *parent)
    : PanelListModel(parent)
{
}

int OrdersListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_orders.size());
}

QVariant OrdersListModel::data(const QModelIndex &index, int role) const
{
    // Rejects rows out of range and child indexes, so the access to m_orders below stays within
    // bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const OrderListItem &order = m_orders[size_t(index.row())];
    switch (role) {
    case TradeNoRole:
        return order.tradeNo;
    case TitleRole:
        // An order without a plan is titled by its trade number.
        return order.plan ? order.plan->name : order.tradeNo;
    case SubtitleRole:
        return OrderRules::listDate(order.createdAt) + QStringLiteral(" · ") + order.periodText() +
               QStringLiteral(" · ") + OrderRules::statusText(order.status);
    case AmountTextRole:
        return ShopRules::yuanText(order.totalAmount);
    default:
        return {};
    }
}

QHash<int, QByteArray> OrdersListModel::roleNames() const
{
    return {{TradeNoRole, "tradeNo"},
            {TitleRole, "title"},
            {SubtitleRole, "subtitle"},
            {AmountTextRole, "amountText"}};
}

void OrdersListModel::componentComplete()
{
    load();
}

ShopApi *OrdersListModel::api() const
{
    return m_api ? m_api.data() : ShopApi::processInstance();
}

void OrdersListModel::load()
{
    startDetached(runLoad(), QStringLiteral("[Orders]"));
}

QCoro::Task<> OrdersListModel::runLoad()
{
    QPointer<OrdersListModel> self(this);
    const quint64 load = beginLoad();
    std::vector<OrderListItem> orders;
    QString error;
    try {
        orders = co_await api()->fetchOrders();
    } catch (...) {
        error = formatPanelApiError(std::current_exception());
    }
    // The model may have been destroyed during the request, or a newer load started; either way
    // this result is dropped.
    if (!self || !isNewest(load))
        co_return;
    endLoad(m_orders, std::move(orders), error);
}

void OrdersListModel::openDetail(const QString &tradeNo)
{
    // Without a navigator a tap does nothing.
    if (m_navigator)
        startDetached(runDetail(tradeNo), QStringLiteral("[Orders]"));
}

QCoro::Task<> OrdersListModel::runDetail(QString tradeNo)
{
    QPointer<OrdersListModel> self(this);
    QVariantMap properties;
    properties.insert(QStringLiteral("tradeNo"), tradeNo);
    // The result of the page is not used: the list reloads however it was left.
    co_await m_navigator->openPage(QStringLiteral("PanelOrderDetailPage"), properties);
    if (self)
        load();
}
