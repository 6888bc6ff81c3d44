/*
 * Loads the user's subscription from the process's PlanPanel and turns it into the card's texts
 * and its one button. The first context starts fetch, which reads the token, then the
 * subscription, and emits changed; the getters format whatever is stored at that moment.
 * resolveAction picks the button's meaning from the subscription and the time, and runAction
 * resolves it again on a click and hands it to handleAction for the navigation.
 */
#include "views/dashboard/plan_info_model.h"

#include "cells/app_state_cells.h"
#include "common/async/detached_task.h"
#include "common/async/guarded_call.h"
#include "views/dashboard/plan_panel.h"

#include <QDateTime>

#include <algorithm>

namespace {
const QString kTag = QStringLiteral("[PlanInfo]");
// Seven days in seconds, 604,800, the unit in which resolveAction compares expiry times.
constexpr qint64 kRenewWindowSeconds = qint64{7} * 24 * 60 * 60;
} // namespace

PlanInfoModel::PlanInfoModel(QObject *parent)
    : QObject(parent)
{
}

void PlanInfoModel::setContext(DashboardContext *context)
{
    if (m_context == context)
        return;
    m_context = context;
    emit contextChanged();
    // Only the first non-null context loads by itself; after that, swapping contexts fetches
    // nothing and refresh has to be called.
    if (context && !m_started) {
        m_started = true;
        startDetached(fetch(), kTag);
    }
}

void PlanInfoModel::refresh()
{
    startDetached(fetch(), kTag);
}

QCoro::Task<> PlanInfoModel::fetch()
{
    // The object can be destroyed during either await, so each is followed by a check of this
    // pointer before a member is touched.
    QPointer<PlanInfoModel> self(this);
    PlanPanel *panel = PlanPanel::processInstance();
    std::optional<QString> token;
    try {
        auto reading = panel->token();
        token = co_await std::move(reading);
    } catch (...) {
        // A token that cannot be read counts as no token: loading ends and no error is recorded.
        token.reset();
    }
    if (!self)
        co_return;
    if (!token || token->isEmpty()) {
        m_loading = false;
        emit changed();
        co_return;
    }
    std::optional<SubscribeData> subscription;
    QString error;
    try {
        auto loading = panel->subscription();
        subscription = co_await std::move(loading);
    } catch (...) {
        error = failureText(std::current_exception());
    }
    if (!self)
        co_return;
    // A failed request records only the error, so a subscription loaded earlier stays on show.
    if (subscription)
        m_subscription = std::move(subscription);
    else
        m_error = error;
    m_loading = false;
    emit changed();
}

QString PlanInfoModel::message() const
{
    return m_error.value_or(QStringLiteral("请先在面板中登录"));
}

QString PlanInfoModel::planName() const
{
    if (!m_subscription || !m_subscription->plan)
        return QStringLiteral("订阅");
    return m_subscription->plan->name;
}

QString PlanInfoModel::actionLabel() const
{
    if (!m_subscription)
        return {};
    // The label depends on the clock as well as the data, so it is worked out at each read and not
    // stored.
    return actionLabel(resolveAction(*m_subscription, QDateTime::currentSecsSinceEpoch()));
}

double PlanInfoModel::progress() const
{
    // Use beyond the quota is cut to a full bar: 1.2 gives 1.0.
    return m_subscription ? std::clamp(m_subscription->usagePercent(), 0.0, 1.0) : 0.0;
}

QString PlanInfoModel::usageText() const
{
    if (!m_subscription)
        return {};
    return m_subscription->usedDisplay() + QStringLiteral(" / ") + m_subscription->totalDisplay();
}

QString PlanInfoModel::expiryText() const
{
    if (!m_subscription)
        return {};
    const std::optional<QDateTime> expiry = m_subscription->expiredDate();
    if (!expiry)
        return QStringLiteral("永不过期");
    return QStringLiteral("到期: ") + expiry->toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));
}

QString PlanInfoModel::resetDayText() const
{
    if (!m_subscription || !m_subscription->resetDay)
        return {};
    return QStringLiteral("流量重置日: 每月%1日").arg(*m_subscription->resetDay);
}

// The first matching test wins, so the order matters. An expired plan without traffic gives renew,
// not purchase, and a plan that ends in three days (259,200 seconds) with 90% used gives renew,
// not resetTraffic.
PlanInfoModel::Action PlanInfoModel::resolveAction(const SubscribeData &subscription,
                                                   qint64 nowSeconds)
{
    if (!subscription.plan)
        return Action::purchase;
    if (subscription.expiredAt && *subscription.expiredAt < nowSeconds)
        return Action::renew;
    if (!subscription.transferEnable || *subscription.transferEnable <= 0)
        return Action::purchase;
    // Expired plans have already returned, so the difference is zero or more here; exactly seven
    // days left still counts as renew.
    if (subscription.expiredAt && *subscription.expiredAt - nowSeconds <= kRenewWindowSeconds)
        return Action::renew;
    const Plan &plan = *subscription.plan;
    if (!plan.resetPrice || *plan.resetPrice <= 0)
        return Action::upgrade;
    // A reset is offered only with a positive price, a method other than 2 (a missing one counts
    // as 0) and at least 80% used: 0.85 gives resetTraffic, 0.5 gives upgrade.
    if (plan.resetTrafficMethod.value_or(0) != 2 && subscription.usagePercent() >= 0.8)
        return Action::resetTraffic;
    return Action::upgrade;
}

QString PlanInfoModel::actionLabel(Action action)
{
    switch (action) {
    case Action::purchase:
        return QStringLiteral("购买");
    case Action::renew:
        return QStringLiteral("续费");
    case Action::resetTraffic:
        return QStringLiteral("重置流量");
    case Action::upgrade:
        break;
    }
    return QStringLiteral("升级套餐");
}

void PlanInfoModel::runAction()
{
    if (!m_subscription)
        return;
    const Action action = resolveAction(*m_subscription, QDateTime::currentSecsSinceEpoch());
    // The id is copied out now, so a refresh that replaces the subscription while pages are open
    // does not change the plan being bought.
    const std::optional<qint64> planId =
        m_subscription->plan ? std::optional<qint64>(m_subscription->plan->id) : std::nullopt;
    startDetached(handleAction(action, planId), kTag);
}

QCoro::Task<> PlanInfoModel::handleAction(Action action, std::optional<qint64> planId)
{
    // Captures `this` without a guard, which holds because it is called only before the first
    // co_await.
    const auto toShop = [this] {
        if (m_context)
            m_context->app().currentPageLabel()->setValue(PageLabel::shop);
    };
    if (action == Action::purchase || action == Action::upgrade ||
        (action == Action::renew && !planId)) {
        toShop();
        co_return;
    }
    // Only renew with a plan and resetTraffic get this far; both go through the purchase page for
    // the plan already held.
    if (!planId || !m_navigator)
        co_return;
    QPointer<PlanInfoModel> self(this);
    // A local copy, because reading m_navigator after the await would go through an object that
    // may be gone.
    QPointer<AppNavigator> navigator = m_navigator;
    QVariantMap purchase;
    purchase.insert(QStringLiteral("planId"), *planId);
    const QVariant tradeNo =
        co_await navigator->openPage(QStringLiteral("PanelPlanPurchasePage"), purchase);
    // The purchase page's result is the order's number; an empty one leaves no order to open, so
    // the flow ends here.
    if (!self || !navigator || tradeNo.toString().isEmpty())
        co_return;
    QVariantMap order;
    order.insert(QStringLiteral("tradeNo"), tradeNo.toString());
    co_await navigator->openPage(QStringLiteral("PanelOrderDetailPage"), order);
}
