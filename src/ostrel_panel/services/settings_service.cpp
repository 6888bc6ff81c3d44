/*
 * Sends account changes to the panel, each as one POST. The password change and the gift card pass
 * their reply through checkPanelMutationReply. The reminders and the auto-renewal share one path
 * and are told apart only by the keys in the body.
 */
#include "ostrel_panel/services/settings_service.h"

#include "ostrel_panel/api/panel_api_error.h"
#include "ostrel_panel/services/panel_call.h"

SettingsService::SettingsService(PanelHttp &http)
    : m_http(&http)
{
}

QCoro::Task<> SettingsService::changePassword(QString currentPassword, QString newPassword)
{
    nlohmann::ordered_json body = {{"old_password", currentPassword.toStdString()},
                                   {"new_password", newPassword.toStdString()}};
    const PanelResponse response =
        co_await PanelCall::post(*m_http, QStringLiteral("/user/changePassword"), std::move(body));
    checkPanelMutationReply(response.body);
}

QCoro::Task<> SettingsService::updateNotification(std::optional<bool> remindExpire,
                                                  std::optional<bool> remindTraffic)
{
    // Made an object explicitly: a default-made value is null, and with neither reminder given the
    // body would go out as null instead of {}.
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    // Absent and false differ: false is sent as 0, absent is not sent. With true and no second
    // value the body is {"remind_expire": 1}.
    if (remindExpire)
        body["remind_expire"] = *remindExpire ? 1 : 0;
    if (remindTraffic)
        body["remind_traffic"] = *remindTraffic ? 1 : 0;
    co_await PanelCall::post(*m_http, QStringLiteral("/user/update"), std::move(body));
}

QCoro::Task<> SettingsService::updateAutoRenewal(bool enabled)
{
    nlohmann::ordered_json body = {{"auto_renewal", enabled ? 1 : 0}};
    co_await PanelCall::post(*m_http, QStringLiteral("/user/update"), std::move(body));
}

QCoro::Task<RedeemGiftCardResult> SettingsService::redeemGiftCard(QString code)
{
    nlohmann::ordered_json body = {{"giftcard", code.toStdString()}};
    const PanelResponse response =
        co_await PanelCall::post(*m_http, QStringLiteral("/user/redeemgiftcard"), std::move(body));
    // The check comes before the reading, so that a refusal fails instead of being read as a
    // redeemed card.
    checkPanelMutationReply(response.body);
    co_return redeemGiftCardResultFromJson(response.body);
}
