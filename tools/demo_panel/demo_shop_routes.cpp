// Shop routes of the demo panel: payment methods, orders moving through their states,
// coupons and the payment page.
#include "demo_panel.h"
#include "demo_text.h"

#include <QTimer>

#include <cmath>

using Json = nlohmann::ordered_json;
using DemoText::number;
using DemoText::optionalJson;
using DemoText::text;

namespace {

const char *const kPeriodKeys[] = {"month_price",  "quarter_price",  "half_year_price",
                                   "year_price",   "two_year_price", "three_year_price",
                                   "onetime_price"};
const int kPeriodMonths[] = {1, 3, 6, 12, 24, 36, 0};

int periodIndex(const QString &period)
{
    for (int i = 0; i < 7; ++i) {
        if (period == QLatin1String(kPeriodKeys[i]))
            return i;
    }
    return -1;
}

struct DemoCoupon {
    const char *code;
    const char *name;
    int type; // 1: fixed amount in yuan, 2: percent
    int value;
};

const DemoCoupon kCoupons[] = {
    {"DEMO10", "九折优惠", 2, 10},
    {"SAVE5", "立减五元", 1, 5},
};

const DemoCoupon *findCoupon(const QString &code)
{
    for (const DemoCoupon &coupon : kCoupons) {
        if (code.compare(QLatin1String(coupon.code), Qt::CaseInsensitive) == 0)
            return &coupon;
    }
    return nullptr;
}

qint64 couponDiscount(const DemoCoupon &coupon, qint64 price)
{
    const qint64 discount = coupon.type == 1 ? qint64(coupon.value) * 100
                                             : std::llround(price * (coupon.value / 100.0));
    return std::min(discount, price);
}

struct DemoPayment {
    qint64 id;
    const char *name;
    const char *payment;
    std::optional<qint64> fixedFee;
    const char *percentFee;
};

const DemoPayment kPayments[] = {
    {1, "支付宝", "AlipayF2F", std::nullopt, "1.5"},
    {2, "USDT", "CoinPayments", 100, nullptr},
};

} // namespace

DemoReply DemoPanel::paymentMethods(const DemoCall &)
{
    Json methods = Json::array();
    for (const DemoPayment &payment : kPayments) {
        methods.push_back({
            {"id", payment.id},
            {"name", payment.name},
            {"payment", payment.payment},
            {"icon", nullptr},
            {"handling_fee_fixed", optionalJson(payment.fixedFee)},
            {"handling_fee_percent", payment.percentFee ? Json(payment.percentFee) : Json(nullptr)},
        });
    }
    return DemoReply::data(methods);
}

DemoReply DemoPanel::fetchOrders(const DemoCall &call)
{
    std::vector<const DemoOrder *> mine;
    for (const DemoOrder &entry : m_orders) {
        if (entry.userId == call.user->id)
            mine.push_back(&entry);
    }
    std::sort(mine.begin(), mine.end(),
              [](const DemoOrder *a, const DemoOrder *b) { return a->createdAt > b->createdAt; });
    Json list = Json::array();
    for (const DemoOrder *entry : mine)
        list.push_back(orderJson(*entry));
    return DemoReply::data(list);
}

DemoReply DemoPanel::orderDetail(const DemoCall &call)
{
    const DemoOrder *found =
        order(call.query.queryItemValue(QStringLiteral("trade_no")), call.user->id);
    if (!found)
        return DemoReply::refuse(400, QStringLiteral("订单不存在"));
    Json json = orderJson(*found);
    json["try_out_plan_id"] = nullptr;
    json["surplus_orders"] = Json::array();
    return DemoReply::data(json);
}

DemoReply DemoPanel::saveOrder(const DemoCall &call)
{
    DemoUser &user = *call.user;
    for (const DemoOrder &entry : m_orders) {
        if (entry.userId == user.id && (entry.status == 0 || entry.status == 1))
            return DemoReply::refuse(
                400, QStringLiteral("您有未付款或开通中的订单，请稍后再试或将其取消"));
    }
    const QString period = text(call.body, "period");
    DemoOrder created;
    created.id = ++m_nextId;
    created.tradeNo = newTradeNo();
    created.userId = user.id;
    created.period = period;
    created.createdAt = now();
    created.updatedAt = created.createdAt;

    if (period == QStringLiteral("deposit")) {
        const qint64 amount = number(call.body, "deposit_amount").value_or(0);
        if (amount <= 0 || amount > 100000000)
            return DemoReply::refuse(400, QStringLiteral("充值金额不正确"));
        created.planId = 0;
        created.totalAmount = amount;
        m_orders.push_back(created);
        return DemoReply::data(created.tradeNo.toStdString());
    }

    const DemoPlan *chosen = plan(number(call.body, "plan_id").value_or(0));
    if (!chosen || chosen->show != 1)
        return DemoReply::refuse(400, QStringLiteral("该订阅不存在"));
    std::optional<qint64> price;
    if (period == QStringLiteral("reset_price")) {
        if (user.planId != chosen->id || !user.expiredAt || *user.expiredAt < now())
            return DemoReply::refuse(400, QStringLiteral("订阅已过期或无有效订阅，无法购买重置包"));
        price = chosen->resetPrice;
    } else if (const int index = periodIndex(period); index >= 0) {
        price = chosen->prices[index];
    }
    if (!price)
        return DemoReply::refuse(400, QStringLiteral("该订阅周期无法进行购买，请选择其他周期"));
    created.planId = chosen->id;
    qint64 total = *price;
    if (const QString code = text(call.body, "coupon_code").trimmed(); !code.isEmpty()) {
        const DemoCoupon *coupon = findCoupon(code);
        if (!coupon)
            return DemoReply::refuse(400, QStringLiteral("优惠券无效"));
        created.discountAmount = couponDiscount(*coupon, total);
        total -= *created.discountAmount;
    }
    if (user.balance > 0 && total > 0) {
        const qint64 used = std::min(user.balance, total);
        user.balance -= used;
        total -= used;
        created.balanceAmount = used;
    }
    created.totalAmount = total;
    m_orders.push_back(created);
    return DemoReply::data(created.tradeNo.toStdString());
}

DemoReply DemoPanel::checkout(const DemoCall &call)
{
    DemoOrder *found = order(text(call.body, "trade_no"), call.user->id);
    if (!found || found->status != 0)
        return DemoReply::refuse(400, QStringLiteral("订单不存在或已支付"));
    if (found->totalAmount <= 0) {
        found->status = 1;
        completeOrder(found->tradeNo);
        return DemoReply::json(200, {{"type", -1}, {"data", true}});
    }
    const qint64 methodId = number(call.body, "method").value_or(0);
    const DemoPayment *payment = nullptr;
    for (const DemoPayment &entry : kPayments) {
        if (entry.id == methodId)
            payment = &entry;
    }
    if (!payment)
        return DemoReply::refuse(400, QStringLiteral("支付方式不可用"));
    const double percent =
        payment->percentFee ? QString::fromLatin1(payment->percentFee).toDouble() : 0;
    found->handlingAmount =
        std::llround(found->totalAmount * percent / 100.0) + payment->fixedFee.value_or(0);
    found->paymentId = payment->id;
    found->updatedAt = now();
    const QString link = m_baseUrl + QStringLiteral("/pay/") + found->tradeNo;
    return DemoReply::json(200, {{"type", 1}, {"data", link.toStdString()}});
}

DemoReply DemoPanel::cancelOrder(const DemoCall &call)
{
    DemoOrder *found = order(text(call.body, "trade_no"), call.user->id);
    if (!found)
        return DemoReply::refuse(400, QStringLiteral("订单不存在"));
    if (found->status != 0)
        return DemoReply::refuse(400, QStringLiteral("只能取消待支付订单"));
    found->status = 2;
    found->updatedAt = now();
    call.user->balance += found->balanceAmount.value_or(0);
    return DemoReply::data(true);
}

DemoReply DemoPanel::checkCoupon(const DemoCall &call)
{
    const DemoCoupon *coupon = findCoupon(text(call.body, "code").trimmed());
    if (!coupon)
        return DemoReply::refuse(400, QStringLiteral("优惠券无效"));
    return DemoReply::data({
        {"id", coupon->type},
        {"name", coupon->name},
        {"code", coupon->code},
        {"type", coupon->type},
        {"value", coupon->value},
        {"limit_plan_ids", nullptr},
        {"limit_period", nullptr},
        {"started_at", now() - 30 * kDay},
        {"ended_at", now() + 365 * kDay},
    });
}

DemoReply DemoPanel::pay(const QString &tradeNo)
{
    DemoOrder *found = order(tradeNo, 0);
    QString message = QStringLiteral("订单不存在");
    if (found && found->status == 0) {
        found->status = 1;
        found->updatedAt = now();
        QTimer::singleShot(m_options.openDelayMs, this,
                           [this, tradeNo] { completeOrder(tradeNo); });
        message = QStringLiteral("演示支付成功，订单正在开通，请返回 Tavrix。");
    } else if (found) {
        message = QStringLiteral("该订单无需支付。");
    }
    const QString page =
        QStringLiteral("<!doctype html><meta charset=\"utf-8\"><title>Tavrix 演示支付"
                       "</title><p>%1</p>")
            .arg(message.toHtmlEscaped());
    return DemoReply::text(200, "text/html; charset=utf-8", page.toUtf8());
}

void DemoPanel::completeOrder(const QString &tradeNo)
{
    DemoOrder *done = order(tradeNo, 0);
    if (!done || done->status != 1)
        return;
    done->status = 3;
    done->updatedAt = now();
    DemoUser *user = nullptr;
    for (DemoUser &entry : m_users) {
        if (entry.id == done->userId)
            user = &entry;
    }
    if (!user)
        return;
    if (done->period == QStringLiteral("deposit")) {
        user->balance += done->totalAmount;
        return;
    }
    const DemoPlan *bought = plan(done->planId);
    if (!bought)
        return;
    if (done->period == QStringLiteral("reset_price")) {
        user->u = user->d = 0;
        return;
    }
    if (user->planId != bought->id) {
        user->u = user->d = 0;
        user->expiredAt.reset();
    }
    user->planId = bought->id;
    user->transferEnable = bought->transferEnableGb * kGiB;
    const int index = periodIndex(done->period);
    if (index >= 0 && kPeriodMonths[index] > 0) {
        const qint64 start = std::max(user->expiredAt.value_or(0), now());
        user->expiredAt = start + qint64{kPeriodMonths[index]} * 30 * kDay;
    } else {
        user->expiredAt.reset();
    }
    if (user->invitedBy) {
        const qint64 paid = done->totalAmount + done->balanceAmount.value_or(0);
        const qint64 commission = paid / 10;
        m_commissions.push_back(
            {++m_nextId, *user->invitedBy, done->tradeNo, paid, commission, now()});
        for (DemoUser &inviter : m_users) {
            if (inviter.id == *user->invitedBy)
                inviter.commissionBalance += commission;
        }
    }
}
