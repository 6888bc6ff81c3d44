/*
 * Declares a list model that QML can create, kept as a vector of order items with four custom
 * roles. The API and the navigator are held through QPointer, so the model owns neither and sees
 * null once one is deleted. QML can call load and openDetail; the waiting is left to coroutines.
 */
#pragma once

#include "common/desktop/app_navigator.h"
#include "views/panel_page/panel_list_model.h"
#include "views/shop/shop_api.h"

#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <vector>

// The user's orders in the panel's order, loaded afresh on each visit; a tap opens one and
// the list loads again once that page closes.
class OrdersListModel : public PanelListModel, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(AppNavigator *navigator MEMBER m_navigator NOTIFY navigatorChanged)

public:
    enum Role { TradeNoRole = Qt::UserRole + 1, TitleRole, SubtitleRole, AmountTextRole };

    explicit OrdersListModel(QObject *parent = nullptr);

    void setApi(ShopApi *api) { m_api = api; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void classBegin() override {}
    void componentComplete() override;

    Q_INVOKABLE void load();
    Q_INVOKABLE void openDetail(const QString &tradeNo);

signals:
    void navigatorChanged();

private:
    ShopApi *api() const;
    QCoro::Task<> runLoad();
    // Takes the trade number by value because a coroutine keeps its own copy, while a reference
    // could dangle after the first wait.
    QCoro::Task<> runDetail(QString tradeNo);

    QPointer<ShopApi> m_api;
    QPointer<AppNavigator> m_navigator;
    std::vector<OrderListItem> m_orders;
};
