#pragma once

#include "ostrel_panel/models/redeem_gift_card_result.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// Account settings: password, reminders, auto-renewal and gift cards.
class SettingsService {
public:
    QCoro::Task<> changePassword(QString currentPassword, QString newPassword);
    // Sends only the reminders that are given.
    QCoro::Task<> updateNotification(std::optional<bool> remindExpire,
                                     std::optional<bool> remindTraffic);
    QCoro::Task<> updateAutoRenewal(bool enabled);
    QCoro::Task<RedeemGiftCardResult> redeemGiftCard(QString code);
};
