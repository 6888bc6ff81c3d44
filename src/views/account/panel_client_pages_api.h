/*
 * Declares the page operations as coroutines that run on a storage and an HTTP client owned
 * elsewhere. The object keeps no results, so each fetch asks again.
 */
#pragma once

#include "views/account/panel_pages_api.h"

// Only references to these two are held, so their full definitions are needed just in the source
// file.
class PanelHttp;
class PanelStorage;

// PanelPagesApi over the panel client: its services, the storage and the HTTP client it is
// given, the system browser and the clipboard.
class PanelClientPagesApi : public PanelPagesApi {
    Q_OBJECT

public:
    // Both references must outlive this object and the coroutines it has started.
    PanelClientPagesApi(PanelStorage &storage, PanelHttp &http, QObject *parent = nullptr);

    QCoro::Task<User> fetchUser() override;
    QCoro::Task<> updateAutoRenewal(bool enabled) override;
    QCoro::Task<> updateNotification(std::optional<bool> remindExpire,
                                     std::optional<bool> remindTraffic) override;
    // Texts are taken by value: a reference could dangle once the coroutine has suspended and its
    // caller moved on.
    QCoro::Task<> changePassword(QString currentPassword, QString newPassword) override;
    QCoro::Task<> redeemGiftCard(QString code) override;
    // The amount is in cents.
    QCoro::Task<QString> createDepositOrder(qint64 cents) override;
    // Ends the session here, and then at the panel without waiting for it.
    QCoro::Task<> logout() override;
    // Like logout() locally, but also clears the saved credentials and sends no session end to the
    // panel.
    QCoro::Task<> forgetLogin() override;

    QCoro::Task<User> registerAccount(RegisterRequest request) override;
    QCoro::Task<> sendResetCode(QString email) override;
    QCoro::Task<> resetPassword(ForgotPasswordRequest request) override;

    QCoro::Task<std::vector<ServerNode>> fetchNodes() override;
    QCoro::Task<std::vector<TrafficLog>> fetchTrafficLogs() override;

    QCoro::Task<InviteOverview> fetchInviteOverview() override;
    QCoro::Task<std::vector<InviteDetail>> fetchInviteDetails() override;
    QCoro::Task<std::optional<QString>> fetchInviteLink() override;
    QCoro::Task<QStringList> fetchWithdrawMethods() override;
    QCoro::Task<> createInviteCode() override;
    QCoro::Task<> withdraw(QString method, QString account) override;
    QCoro::Task<> transfer(qint64 cents) override;
    QCoro::Task<std::optional<QString>> storedBaseUrl() override;

    void openUrl(const QUrl &url) override;
    void copyText(const QString &text) override;

private:
    PanelStorage &m_storage;
    PanelHttp &m_http;
};
