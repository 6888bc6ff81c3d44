#pragma once

#include "common/desktop/app_navigator.h"
#include "ostrel_panel/models/subscribe_data.h"
#include "views/dashboard/dashboard_context.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

// The plan card: the user's subscription from the panel (plan name, quota used, expiry,
// traffic reset day) and the one action that fits it (buy, renew, reset the traffic or
// upgrade). Loads at creation (when `context` is set) and on refresh(); a refresh shows no
// spinner and keeps what was shown when it fails. Without a panel login it asks nothing and
// shows "请先在面板中登录".
class PlanInfoModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DashboardContext *context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(AppNavigator *navigator MEMBER m_navigator NOTIFY navigatorChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasPlan READ hasPlan NOTIFY changed)
    // The error text, or "请先在面板中登录", when there is no subscription to show.
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString planName READ planName NOTIFY changed)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY changed)
    // The used share of the quota, 0..1.
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    // "12.00 GB / 100.00 GB".
    Q_PROPERTY(QString usageText READ usageText NOTIFY changed)
    Q_PROPERTY(QString expiryText READ expiryText NOTIFY changed)
    // Empty without a reset day.
    Q_PROPERTY(QString resetDayText READ resetDayText NOTIFY changed)

public:
    enum class Action { purchase, renew, resetTraffic, upgrade };

    explicit PlanInfoModel(QObject *parent = nullptr);

    DashboardContext *context() const { return m_context; }
    void setContext(DashboardContext *context);
    bool loading() const { return m_loading; }
    bool hasPlan() const { return m_subscription.has_value(); }
    QString message() const;
    QString planName() const;
    QString actionLabel() const;
    double progress() const;
    QString usageText() const;
    QString expiryText() const;
    QString resetDayText() const;

    // The action for a subscription at `nowSeconds` (Unix seconds).
    static Action resolveAction(const SubscribeData &subscription, qint64 nowSeconds);
    static QString actionLabel(Action action);

    // Loads the subscription again (a click on the card).
    Q_INVOKABLE void refresh();
    // The action button.
    Q_INVOKABLE void runAction();

signals:
    void contextChanged();
    void navigatorChanged();
    void changed();

private:
    QCoro::Task<> fetch();
    QCoro::Task<> handleAction(Action action, std::optional<qint64> planId);

    QPointer<DashboardContext> m_context;
    QPointer<AppNavigator> m_navigator;
    bool m_loading = true;
    bool m_started = false;
    std::optional<SubscribeData> m_subscription;
    std::optional<QString> m_error;
};
