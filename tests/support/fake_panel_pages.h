/*
 * Answers account requests from memory; no coroutine here suspends, so a result is ready as soon
 * as the call returns. Changes are accepted but not stored: fetchUser reads `user` afresh at each
 * call, so a test that wants another balance or setting writes to that field first. Of the calls,
 * fetchUser and logout alone leave a line in `calls`.
 */
#pragma once

#include "views/account/panel_pages_api.h"

#include <QStringList>

// A PanelPagesApi for screen tests that need the account pages without a panel: one user,
// empty lists, every change accepted, and a log of the calls.
class FakePanelPages : public PanelPagesApi {
    Q_OBJECT

public:
    using PanelPagesApi::PanelPagesApi;

    User user{.email = QStringLiteral("demo@tavrix.local"), .balance = 500};
    QStringList calls;

    QCoro::Task<User> fetchUser() override
    {
        calls << QStringLiteral("fetchUser");
        co_return User(user);
    }
    // The new value is dropped, so a later fetchUser still gives whatever `user` holds.
    QCoro::Task<> updateAutoRenewal(bool) override { co_return; }
    QCoro::Task<> updateNotification(std::optional<bool>, std::optional<bool>) override
    {
        co_return;
    }
    QCoro::Task<> changePassword(QString, QString) override { co_return; }
    QCoro::Task<> redeemGiftCard(QString) override { co_return; }
    // Whatever the amount, the answer is the same, so two deposits cannot be told apart by it.
    QCoro::Task<QString> createDepositOrder(qint64) override { co_return QStringLiteral("1"); }
    QCoro::Task<> logout() override
    {
        calls << QStringLiteral("logout");
        co_return;
    }
    QCoro::Task<> forgetLogin() override { co_return; }
    // Echoes the requested e-mail in a fresh User and leaves `user` alone, so fetchUser does not
    // give the new account afterwards.
    QCoro::Task<User> registerAccount(RegisterRequest request) override
    {
        co_return User{.email = request.email};
    }
    QCoro::Task<> sendResetCode(QString) override { co_return; }
    QCoro::Task<> resetPassword(ForgotPasswordRequest) override { co_return; }
    QCoro::Task<std::vector<ServerNode>> fetchNodes() override { co_return {}; }
    QCoro::Task<std::vector<TrafficLog>> fetchTrafficLogs() override { co_return {}; }
    QCoro::Task<InviteOverview> fetchInviteOverview() override { co_return {}; }
    QCoro::Task<std::vector<InviteDetail>> fetchInviteDetails() override { co_return {}; }
    QCoro::Task<std::optional<QString>> fetchInviteLink() override { co_return std::nullopt; }
    QCoro::Task<QStringList> fetchWithdrawMethods() override { co_return {}; }
    QCoro::Task<> createInviteCode() override { co_return; }
    QCoro::Task<> withdraw(QString, QString) override { co_return; }
    QCoro::Task<> transfer(qint64) override { co_return; }
    QCoro::Task<std::optional<QString>> storedBaseUrl() override { co_return std::nullopt; }
    void openUrl(const QUrl &) override {}
    void copyText(const QString &) override {}
};
