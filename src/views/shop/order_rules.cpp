/*
 * Pure functions that turn order data into texts, amounts and payment links for the orders pages.
 * For a pending order, feeAmount() works out the method's fee and finalPayable() adds it to the
 * price less deductions. At checkout, paidAtCheckout() is asked first, then extractPayUrl() finds
 * the link and paymentLink() decides whether it may be opened.
 */
#include "views/shop/order_rules.h"

#include "ostrel_panel/utils/panel_format.h"
#include "ostrel_panel/utils/panel_json.h"
#include "views/shop/shop_rules.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace OrderRules {

QString statusText(qint64 status)
{
    switch (status) {
    case 0:
        return QStringLiteral("待支付");
    case 1:
        return QStringLiteral("开通中");
    case 2:
        return QStringLiteral("已取消");
    case 3:
        return QStringLiteral("已完成");
    case 4:
        return QStringLiteral("已折抵");
    default:
        return QStringLiteral("未知");
    }
}

bool isPending(const OrderListItem &order)
{
    return order.status == 0;
}

QString listDate(qint64 unixSeconds)
{
    const QDate date = panelLocalDateTime(unixSeconds).date();
    // Fields are padded with zeros, so 5 March 2024 gives "2024-03-05".
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString detailTime(qint64 unixSeconds)
{
    const QDateTime at = panelLocalDateTime(unixSeconds);
    return QStringLiteral("%1-%2-%3 %4:%5")
        .arg(at.date().year())
        .arg(at.date().month(), 2, 10, QLatin1Char('0'))
        .arg(at.date().day(), 2, 10, QLatin1Char('0'))
        .arg(at.time().hour(), 2, 10, QLatin1Char('0'))
        .arg(at.time().minute(), 2, 10, QLatin1Char('0'));
}

qint64 priceByPeriod(const OrderListItem &order)
{
    if (!order.plan)
        return order.totalAmount;
    return order.plan->priceForKey(order.period).value_or(order.totalAmount);
}

namespace {

// Wide enough that sums of panel amounts never overflow before they are held in range.
using Wide = __int128;

Wide deductions(const OrderListItem &order)
{
    // Widening the first operand makes the whole sum run in 128 bits; without it the additions
    // would be done in qint64 and could overflow.
    return Wide(order.surplusAmount.value_or(0)) + order.balanceAmount.value_or(0) +
           order.discountAmount.value_or(0);
}

qint64 clampWide(Wide value)
{
    // The clamp comes before the narrowing cast, so the value fits qint64 and is never negative.
    return qint64(std::clamp<Wide>(value, 0, ShopRules::kMaxPayable));
}

} // namespace

qint64 feeAmount(const OrderListItem &order, const std::vector<PaymentMethod> &methods,
                 std::optional<qint64> selectedMethod)
{
    if (!selectedMethod)
        return 0;
    const auto method = std::find_if(methods.begin(), methods.end(), [&](const PaymentMethod &m) {
        return m.id == *selectedMethod;
    });
    // A selection that is not in the list costs no fee, the same as no selection.
    if (method == methods.end())
        return 0;
    double percent = 0;
    if (method->handlingFeePercent) {
        bool ok = false;
        const double parsed = method->handlingFeePercent->trimmed().toDouble(&ok);
        percent = ok && std::isfinite(parsed) ? parsed : 0;
    }
    const double fixed = method->handlingFeeFixed ? method->handlingFeeFixed->value() : 0;
    // When deductions exceed the price the base is 0, so only the fixed fee is left.
    const qint64 base = clampWide(Wide(priceByPeriod(order)) - deductions(order));
    // With a price of 1000, a discount of 100, "2.5" percent and 50 fixed: 900 * 2.5 / 100 + 50 =
    // 72.5, rounded to 73.
    return saturatingRound(double(base) * percent / 100 + fixed);
}

qint64 finalPayable(const OrderListItem &order, qint64 fee)
{
    if (!isPending(order))
        return order.totalAmount;
    // Continuing that example: 1000 + 73 - 100 = 973.
    return clampWide(Wide(priceByPeriod(order)) + fee - deductions(order));
}

std::optional<QString> extractPayUrl(const nlohmann::ordered_json &reply)
{
    const auto link = [](const nlohmann::ordered_json &value) -> std::optional<QString> {
        if (!value.is_string())
            return std::nullopt;
        const QString text = QString::fromStdString(value.get<std::string>());
        // Only a first sieve: "httpx:" would pass here, and paymentLink() makes the strict check
        // on the scheme.
        if (!text.startsWith(QLatin1String("http")))
            return std::nullopt;
        return text;
    };
    if (!reply.is_object())
        return std::nullopt;
    const auto data = reply.find("data");
    if (data == reply.end())
        return std::nullopt;
    if (data->is_string())
        return link(*data);
    if (!data->is_object())
        return std::nullopt;
    // The first key present decides; later keys are not tried.
    for (const char *key : {"url", "qr_code", "data"}) {
        // A present key ends the search even when its value is unusable: a null "url" gives no
        // link although "qr_code" may hold one.
        const auto entry = data->find(key);
        if (entry != data->end())
            return link(*entry);
    }
    return std::nullopt;
}

QUrl paymentLink(const QString &link)
{
    // Strict mode rejects malformed text instead of repairing it, so what is opened is what the
    // panel sent.
    QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty())
        return {};
    return url;
}

bool paidAtCheckout(const nlohmann::ordered_json &reply)
{
    if (!reply.is_object())
        return false;
    const auto type = reply.find("type");
    // A missing "type" is tested first, because the end iterator must not be dereferenced.
    return type != reply.end() && PanelJson::truncatedNumber(*type) == -1;
}

} // namespace OrderRules
