#pragma once

#include "common/desktop/app_navigator.h"
#include "views/shop/shop_api.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <vector>

// The user's orders in the panel's order, loaded afresh on each visit; a tap opens one and
// the list loads again once that page closes.
class OrdersListModel : public QAbstractListModel, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(AppNavigator *navigator MEMBER m_navigator NOTIFY navigatorChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)

public:
    enum Role { TradeNoRole = Qt::UserRole + 1, TitleRole, SubtitleRole, AmountTextRole };

    explicit OrdersListModel(QObject *parent = nullptr);

    void setApi(ShopApi *api) { m_api = api; }

    bool loading() const { return m_loading; }
    QString errorText() const { return m_errorText; }
    int count() const { return int(m_orders.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void classBegin() override {}
    void componentComplete() override;

    Q_INVOKABLE void load();
    Q_INVOKABLE void openDetail(const QString &tradeNo);

signals:
    void navigatorChanged();
    void stateChanged();

private:
    ShopApi *api() const;
    QCoro::Task<> runLoad();
    QCoro::Task<> runDetail(QString tradeNo);

    QPointer<ShopApi> m_api;
    QPointer<AppNavigator> m_navigator;
    std::vector<OrderListItem> m_orders;
    bool m_loading = true;
    QString m_errorText;
    quint64 m_loadSerial = 0;
};
