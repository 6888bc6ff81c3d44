#pragma once

#include "views/panel_page/form_input.h"
#include "views/shop/shop_api.h"
#include "views/shop/shop_rules.h"
#include "widgets/navigation/snack_messenger.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

// The purchase of one plan: its periods as tiles, a coupon, the bill and the order. Loads
// the plan once the page is complete; a created order ends the page with its trade number
// (finished). An order is never created twice: when the answer to a creation was lost, the
// panel's orders are searched for it before anything is sent again.
class PlanPurchaseModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(int planId MEMBER m_planId NOTIFY planIdChanged)
    Q_PROPERTY(SnackMessenger *messenger MEMBER m_messenger NOTIFY messengerChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY planChanged)
    Q_PROPERTY(bool hasPlan READ hasPlan NOTIFY planChanged)
    Q_PROPERTY(QString planName READ planName NOTIFY planChanged)
    Q_PROPERTY(QString transferLine READ transferLine NOTIFY planChanged)
    // {key, label, priceText, perMonthText, selected} per period.
    Q_PROPERTY(QVariantList options READ options NOTIFY billChanged)
    Q_PROPERTY(QString selectedKey READ selectedKey NOTIFY billChanged)
    Q_PROPERTY(QString couponText MEMBER m_couponText NOTIFY couponTextChanged)
    // A coupon code typed, which leaving the page would lose.
    Q_PROPERTY(bool hasInput READ hasInput NOTIFY couponTextChanged)
    Q_PROPERTY(QString periodLabel READ periodLabel NOTIFY billChanged)
    Q_PROPERTY(QString priceText READ priceText NOTIFY billChanged)
    Q_PROPERTY(QString discountText READ discountText NOTIFY billChanged)
    Q_PROPERTY(QString payableText READ payableText NOTIFY billChanged)
    Q_PROPERTY(QString buyText READ buyText NOTIFY billChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)

public:
    explicit PlanPurchaseModel(QObject *parent = nullptr);

    void setApi(ShopApi *api) { m_api = api; }

    bool loading() const { return m_loading; }
    bool hasPlan() const { return m_plan.has_value(); }
    QString planName() const;
    QString transferLine() const;
    QVariantList options() const;
    QString selectedKey() const { return m_selectedKey.value_or(QString()); }
    QString periodLabel() const;
    QString priceText() const;
    QString discountText() const;
    QString payableText() const;
    QString buyText() const;
    bool submitting() const { return m_submitting; }
    bool hasInput() const { return FormInput::anyTyped({m_couponText}); }
    qint64 discount() const { return m_discount; }
    qint64 payable() const;

    void classBegin() override {}
    void componentComplete() override;

    // A tap on a tile: selects its period and drops the discount; the code stays.
    Q_INVOKABLE void selectOption(const QString &priceKey);
    // The "验证" button.
    Q_INVOKABLE void validateCoupon();
    // The bottom button.
    Q_INVOKABLE void submit();
    Q_INVOKABLE static int tileColumns(double available, int optionCount)
    {
        return ShopRules::tileColumns(available, optionCount);
    }
    Q_INVOKABLE static double tileWidth(double available, int columns)
    {
        return ShopRules::tileWidth(available, columns);
    }

signals:
    void planIdChanged();
    void messengerChanged();
    void planChanged();
    void billChanged();
    void couponTextChanged();
    void submittingChanged();
    // The order exists: the page closes with its trade number.
    void finished(const QString &tradeNo);

private:
    ShopApi *api() const;
    std::optional<ShopRules::PeriodOption> selected() const;
    QCoro::Task<> runLoad();
    QCoro::Task<> runCoupon(QString code, qint64 planId, QString key, qint64 price);
    QCoro::Task<> runSubmit(qint64 planId, QString planName, QString key,
                            std::optional<QString> coupon);
    // The order a lost answer left behind, searched among the panel's orders.
    QCoro::Task<std::optional<QString>> findLostOrder(QString planName, QString key);
    void setSubmitting(bool submitting);
    void notify(const QString &text) const;

    QPointer<ShopApi> m_api;
    QPointer<SnackMessenger> m_messenger;
    int m_planId = 0;
    std::optional<Plan> m_plan;
    bool m_loading = true;
    std::optional<QString> m_selectedKey;
    QString m_couponText;
    qint64 m_discount = 0;
    bool m_submitting = false;
    // The trade numbers the panel listed before the last creation was sent.
    std::optional<QStringList> m_knownOrders;
    // The last creation may have made an order whose answer never came.
    bool m_unsettled = false;
};
