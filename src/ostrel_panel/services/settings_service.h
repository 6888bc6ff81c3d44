#pragma once

#include "ostrel_panel/http/panel_http.h"
#include "ostrel_panel/models/redeem_gift_card_result.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// Account settings: password, reminders, auto-renewal and gift cards.
class SettingsService {
public:
    // The panel client it talks through; the process's own unless given. A service must
    // outlive the calls it starts.
    explicit SettingsService(PanelHttp &http = PanelHttp::instance());

    QCoro::Task<> changePassword(QString currentPassword, QString newPassword);
    // Sends only the reminders that are given.
    QCoro::Task<> updateNotification(std::optional<bool> remindExpire,
                                     std::optional<bool> remindTraffic);
    QCoro::Task<> updateAutoRenewal(bool enabled);
    QCoro::Task<RedeemGiftCardResult> redeemGiftCard(QString code);

private:
    PanelHttp *m_http;
};
