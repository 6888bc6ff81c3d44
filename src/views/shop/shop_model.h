#pragma once

#include "common/desktop/app_navigator.h"
#include "views/shop/shop_api.h"
#include "views/shop/shop_rules.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <vector>

// The shop: the panel's plans as cards with their default offer under the chosen filter
// (0 all, 1 period, 2 traffic), and the purchase of one, which leads on to the new order.
// A failed load is silent and keeps the plans shown before.
class ShopModel : public QAbstractListModel, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(AppNavigator *navigator MEMBER m_navigator NOTIFY navigatorChanged)
    Q_PROPERTY(int query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QStringList queryLabels READ queryLabels CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        PlanIdRole = Qt::UserRole + 1,
        NameRole,
        PriceTextRole,
        CycleTextRole,
        // {icon, text} of the quota and the speed limit, when the plan has them.
        BadgesRole,
        // {text, supported} of the first five features.
        FeaturesRole,
    };

    explicit ShopModel(QObject *parent = nullptr);

    void setApi(ShopApi *api) { m_api = api; }

    int query() const { return int(m_query); }
    void setQuery(int query);
    static QStringList queryLabels();
    bool loading() const { return m_loading; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void classBegin() override {}
    void componentComplete() override;

    Q_INVOKABLE void load();
    // The card's purchase button.
    Q_INVOKABLE void purchase(qint64 planId);
    Q_INVOKABLE static double cardWidth(double available)
    {
        return ShopRules::cardWidth(available);
    }

signals:
    void navigatorChanged();
    void queryChanged();
    void loadingChanged();
    void countChanged();

private:
    struct Card {
        Plan plan;
        ShopRules::PlanChoice choice;
    };
    ShopApi *api() const;
    void rebuild();
    QCoro::Task<> runLoad();
    QCoro::Task<> runPurchase(qint64 planId);

    QPointer<ShopApi> m_api;
    QPointer<AppNavigator> m_navigator;
    std::vector<Plan> m_plans;
    std::vector<Card> m_cards;
    ShopRules::PlansQuery m_query = ShopRules::PlansQuery::all;
    bool m_loading = true;
};
