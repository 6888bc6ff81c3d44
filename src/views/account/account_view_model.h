#pragma once

#include "common/desktop/app_navigator.h"
#include "views/account/panel_pages_api.h"
#include "views/panel_page/panel_form_model.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The panel's account page: the logged-in user with the balance and the three switches,
// recharge, password change, gift card, logout and the quick entries to the other panel pages.
// Does nothing until `api` is set; then it loads the user. One busy flag serves every
// operation, and whichever finishes first clears it.
class AccountViewModel : public PanelFormModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PanelPagesApi *api READ api WRITE setApi NOTIFY apiChanged)
    Q_PROPERTY(AppNavigator *navigator MEMBER m_navigator NOTIFY navigatorChanged)
    // The provider's website; empty hides its entry.
    Q_PROPERTY(QString websiteUrl READ websiteUrl WRITE setWebsiteUrl NOTIFY websiteUrlChanged)
    Q_PROPERTY(bool hasUser READ hasUser NOTIFY userChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY userChanged)
    Q_PROPERTY(QString email READ email NOTIFY userChanged)
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY userChanged)
    Q_PROPERTY(bool autoRenewal READ autoRenewal NOTIFY userChanged)
    Q_PROPERTY(bool remindExpire READ remindExpire NOTIFY userChanged)
    Q_PROPERTY(bool remindTraffic READ remindTraffic NOTIFY userChanged)
    // Each entry: key, label, icon, accent.
    Q_PROPERTY(QVariantList quickEntries READ quickEntries NOTIFY websiteUrlChanged)

public:
    explicit AccountViewModel(QObject *parent = nullptr);

    PanelPagesApi *api() const { return m_api; }
    void setApi(PanelPagesApi *api);
    QString websiteUrl() const { return m_websiteUrl; }
    void setWebsiteUrl(const QString &url);
    bool hasUser() const { return m_user.has_value(); }
    QString displayName() const;
    QString email() const;
    QString balanceText() const;
    bool autoRenewal() const;
    bool remindExpire() const;
    bool remindTraffic() const;
    QVariantList quickEntries() const;
    const std::optional<User> &user() const { return m_user; }

    // Loads the user again; a failure keeps the user shown before and says nothing.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void setAutoRenewal(bool enabled);
    Q_INVOKABLE void setRemindExpire(bool enabled);
    Q_INVOKABLE void setRemindTraffic(bool enabled);
    // The recharge dialog confirmed with this amount in yuan.
    Q_INVOKABLE void recharge(const QString &amountText);
    Q_INVOKABLE void changePassword(const QString &currentPassword, const QString &newPassword);
    Q_INVOKABLE void redeemGiftCard(const QString &code);
    Q_INVOKABLE void logout();
    // A quick entry by its key.
    Q_INVOKABLE void openEntry(const QString &key);

signals:
    void apiChanged();
    void navigatorChanged();
    void websiteUrlChanged();
    void userChanged();
    // The token is gone: the whole application leaves the panel.
    void loggedOut();

private:
    QCoro::Task<> loadUser();
    QCoro::Task<> runSwitch(std::optional<bool> autoRenewal, std::optional<bool> expire,
                            std::optional<bool> traffic);
    QCoro::Task<> runRecharge(qint64 cents);
    QCoro::Task<> runChangePassword(QString currentPassword, QString newPassword);
    QCoro::Task<> runRedeem(QString code);
    QCoro::Task<> runLogout();

    QPointer<PanelPagesApi> m_api;
    QPointer<AppNavigator> m_navigator;
    QString m_websiteUrl;
    std::optional<User> m_user;
};
