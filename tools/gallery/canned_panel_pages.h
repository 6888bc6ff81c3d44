/*
 * Answers the calls of the account pages from constants, without a network or stored state. Reads
 * build their result anew on each call, so nothing done through the changing calls shows up in a
 * later read. Times are taken relative to now, which keeps the samples recent whenever the gallery
 * runs. Two calls refuse by throwing, so that the pages can show their error state.
 */
#pragma once

#include "ostrel_panel/api/api_business_exception.h"
#include "views/account/panel_pages_api.h"

#include <QDateTime>

// The account pages of the gallery: a demo user with a balance, a few nodes, traffic days and
// invitations; changes answer at once and are not kept, a gift card is refused.
class CannedPanelPages : public PanelPagesApi {
public:
    using PanelPagesApi::PanelPagesApi;

    QCoro::Task<User> fetchUser() override
    {
        co_return User{.email = QStringLiteral("demo@tavrix.local"),
                       .balance = 12345,
                       .autoRenewal = 1,
                       .remindExpire = 1,
                       .remindTraffic = 0};
    }
    QCoro::Task<> updateAutoRenewal(bool) override { co_return; }
    QCoro::Task<> updateNotification(std::optional<bool>, std::optional<bool>) override
    {
        co_return;
    }
    QCoro::Task<> changePassword(QString, QString) override { co_return; }
    QCoro::Task<> redeemGiftCard(QString) override
    {
        // The co_return below is never reached, but it makes the function a coroutine. The
        // exception is therefore kept in the task and raised at the caller's co_await; without it
        // the throw would leave the plain call itself.
        throw ApiBusinessException(QStringLiteral("该礼品卡不存在"));
        co_return;
    }
    QCoro::Task<QString> createDepositOrder(qint64) override
    {
        // The same order number comes back whatever the amount is.
        co_return QStringLiteral("2024050100001");
    }
    QCoro::Task<> logout() override { co_return; }
    QCoro::Task<> forgetLogin() override { co_return; }

    QCoro::Task<User> registerAccount(RegisterRequest request) override
    {
        co_return User{.email = request.email.trimmed()};
    }
    QCoro::Task<> sendResetCode(QString) override { co_return; }
    QCoro::Task<> resetPassword(ForgotPasswordRequest) override
    {
        // sendResetCode() succeeds and this step then refuses any code, so the error appears at
        // the end of the form. The co_return after it serves the same purpose as in
        // redeemGiftCard().
        throw ApiBusinessException(QStringLiteral("邮箱验证码有误"));
        co_return;
    }

    QCoro::Task<std::vector<ServerNode>> fetchNodes() override
    {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // The rows differ on purpose in the last field: a minute, two minutes and a day ago, then
        // 0 and no value at all. The fourth also has an empty tag list.
        co_return std::vector<ServerNode>{
            {{QStringLiteral("IEPL 专线")}, 1.5, QStringLiteral("香港 01"), true, now - 60},
            {{QStringLiteral("流媒体")}, 1.0, QStringLiteral("日本 东京 02"), true, now - 120},
            {{QStringLiteral("UDP 游戏")}, 2.0, QStringLiteral("新加坡 03"), false, now - 86400},
            {{}, 0.5, QStringLiteral("美国 洛杉矶 04"), true, 0},
            {{QStringLiteral("直播")}, 1.0, QStringLiteral("Backup node"), false, std::nullopt},
        };
    }
    QCoro::Task<std::vector<TrafficLog>> fetchTrafficLogs() override
    {
        // Integer division drops the time of day and leaves midnight UTC: 1714567890 / 86400 is
        // 19844, times 86400 gives 1714521600. The rows below step back by whole days from there.
        const qint64 today = QDateTime::currentSecsSinceEpoch() / 86400 * 86400;
        co_return std::vector<TrafficLog>{
            {1048576, 0, today, QStringLiteral("2")},
            {52428800, 734003200, today - 86400, QStringLiteral("1")},
            {1073741824, 3221225472, today - qint64{2} * 86400, QStringLiteral("1.5")},
        };
    }

    QCoro::Task<InviteOverview> fetchInviteOverview() override
    {
        // The initializers are positional, so their order has to follow the fields of
        // InviteOverview. The second code has no value beside it, to show the absent case.
        co_return InviteOverview{
            {{QStringLiteral("TAVRIX8"), 42}, {QStringLiteral("SPRING24"), std::nullopt}},
            7,
            123400,
            1200,
            20,
            5678};
    }
    QCoro::Task<std::vector<InviteDetail>> fetchInviteDetails() override
    {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        co_return std::vector<InviteDetail>{{QStringLiteral("2024050112345678"), 1200, now},
                                            {QStringLiteral("2024042298765432"), 350, now - 86400}};
    }
    QCoro::Task<std::optional<QString>> fetchInviteLink() override
    {
        co_return QStringLiteral("https://tavrix.example/#/register?aff=1");
    }
    QCoro::Task<QStringList> fetchWithdrawMethods() override
    {
        co_return QStringList{QStringLiteral("支付宝"), QStringLiteral("USDT")};
    }
    // This and the next two calls succeed without effect: the codes and amounts of
    // fetchInviteOverview() stay as they were.
    QCoro::Task<> createInviteCode() override { co_return; }
    QCoro::Task<> withdraw(QString, QString) override { co_return; }
    QCoro::Task<> transfer(qint64) override { co_return; }
    QCoro::Task<std::optional<QString>> storedBaseUrl() override
    {
        co_return QStringLiteral("https://panel.tavrix.example/api/v1");
    }

    // Neither a browser nor the clipboard is touched.
    void openUrl(const QUrl &) override {}
    void copyText(const QString &) override {}
};
