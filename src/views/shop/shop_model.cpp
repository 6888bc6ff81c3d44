/*
 * Shows the panel's plans as cards and leads from a card to its purchase. runLoad fills m_plans,
 * and rebuild derives m_cards from it and m_query, so a change of filter needs no new request.
 * Views read only m_cards, which is replaced as a whole inside a model reset. Loading and
 * purchasing run as detached coroutines that check the model still exists after waiting.
 */
#include "views/shop/shop_model.h"

#include "common/async/detached_task.h"
#include "ostrel_panel/utils/panel_format.h"

ShopModel::ShopModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ShopModel::setQuery(int query)
{
    // A number outside 0 to 2 falls back to all, so 7 acts like 0. The range check has to come
    // before the cast to the enum.
    const auto value =
        query >= 0 && query <= 2 ? ShopRules::PlansQuery(query) : ShopRules::PlansQuery::all;
    if (value == m_query)
        return;
    m_query = value;
    emit queryChanged();
    rebuild();
}

QStringList ShopModel::queryLabels()
{
    // The position of a label is the query number it stands for, so the order must match
    // PlansQuery.
    return {QStringLiteral("全部"), QStringLiteral("周期"), QStringLiteral("流量")};
}

int ShopModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant ShopModel::data(const QModelIndex &index, int role) const
{
    // Rejects rows outside m_cards before the row is cast to an unsigned index.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Card &card = m_cards[size_t(index.row())];
    switch (role) {
    case PlanIdRole:
        return card.plan.id;
    case NameRole:
        return card.plan.name;
    case PriceTextRole:
        return ShopRules::yuanText(card.choice.price);
    case CycleTextRole:
        return QStringLiteral("/ ") + billingCycleLabel(card.choice.cycle);
    case BadgesRole: {
        QVariantList badges;
        if (card.plan.transferEnable)
            badges.append(QVariantMap{
                {QStringLiteral("icon"), QStringLiteral("cloud")},
                {QStringLiteral("text"), formatPlanTransferDisplay(card.plan.transferEnable)}});
        if (card.plan.speedLimit)
            badges.append(
                QVariantMap{{QStringLiteral("icon"), QStringLiteral("speed")},
                            {QStringLiteral("text"),
                             QString::number(*card.plan.speedLimit) + QStringLiteral("Mbps")}});
        return badges;
    }
    case FeaturesRole: {
        QVariantList features;
        for (const PlanFeature &feature : card.plan.features()) {
            if (features.size() == 5)
                break;
            features.append(QVariantMap{{QStringLiteral("text"), feature.feature},
                                        {QStringLiteral("supported"), feature.support}});
        }
        return features;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> ShopModel::roleNames() const
{
    return {{PlanIdRole, "planId"},       {NameRole, "name"},     {PriceTextRole, "priceText"},
            {CycleTextRole, "cycleText"}, {BadgesRole, "badges"}, {FeaturesRole, "features"}};
}

void ShopModel::componentComplete()
{
    load();
}

ShopApi *ShopModel::api() const
{
    return m_api ? m_api.data() : ShopApi::processInstance();
}

void ShopModel::rebuild()
{
    std::vector<Card> cards;
    for (const Plan &plan : m_plans) {
        if (!ShopRules::matches(plan, m_query))
            continue;
        // A plan can match the filter and still have no offer, such as one without a positive
        // price under all. It gets no card, so data() can rely on a choice being there.
        if (auto choice = ShopRules::choiceForPlan(plan, m_query))
            cards.push_back({plan, *choice});
    }
    // The old count is taken before the cards are replaced, and countChanged follows the reset so
    // that its readers see the new rows. Six cards replaced by six others reset the model without
    // that signal.
    const int before = int(m_cards.size());
    beginResetModel();
    m_cards = std::move(cards);
    endResetModel();
    if (before != int(m_cards.size()))
        emit countChanged();
}

void ShopModel::load()
{
    startDetached(runLoad(), QStringLiteral("[Shop]"));
}

QCoro::Task<> ShopModel::runLoad()
{
    QPointer<ShopModel> self(this);
    m_loading = true;
    emit loadingChanged();
    std::optional<std::vector<Plan>> plans;
    try {
        plans = co_await api()->fetchPlans();
    } catch (...) {
        // The shop keeps what it showed.
    }
    if (!self)
        co_return;
    if (plans) {
        m_plans = std::move(*plans);
        rebuild();
    }
    // Reached after a failure as well, so the loading state ends either way.
    m_loading = false;
    emit loadingChanged();
}

void ShopModel::purchase(qint64 planId)
{
    if (m_navigator)
        startDetached(runPurchase(planId), QStringLiteral("[Shop]"));
}

QCoro::Task<> ShopModel::runPurchase(qint64 planId)
{
    QPointer<ShopModel> self(this);
    QVariantMap purchase;
    purchase.insert(QStringLiteral("planId"), planId);
    const QVariant tradeNo =
        co_await m_navigator->openPage(QStringLiteral("PanelPlanPurchasePage"), purchase);
    // The purchase page hands back the trade number when it closes; an empty one means there is no
    // order to show. self is tested first because m_navigator belongs to the model, which may be
    // gone by now.
    if (!self || !m_navigator || tradeNo.toString().isEmpty())
        co_return;
    QVariantMap order;
    order.insert(QStringLiteral("tradeNo"), tradeNo.toString());
    co_await m_navigator->openPage(QStringLiteral("PanelOrderDetailPage"), order);
}
