#pragma once

#include "demo_options.h"
#include "demo_records.h"
#include "demo_reply.h"

#include <QObject>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <vector>

// One request as the handlers see it; user is the account its token names, if any.
struct DemoCall {
    QByteArray method;
    QString path;
    QUrlQuery query;
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    DemoUser *user = nullptr;
    // The token the request came with.
    QByteArray token;
};

// The demo panel's state and routes: a V2Board-style user API over in-memory records,
// plus the subscription file, the remote configuration, IP traces and the version route.
class DemoPanel : public QObject {
public:
    explicit DemoPanel(DemoOptions options, QObject *parent = nullptr);

    // Set once the server listens; every link the panel hands out starts with it.
    void setBaseUrl(const QString &baseUrl) { m_baseUrl = baseUrl; }
    const DemoOptions &options() const { return m_options; }

    DemoReply handle(const DemoCall &call);
    // The user an "Authorization" header names, or nullptr.
    DemoUser *userForToken(const QByteArray &token);

private:
    using Handler = DemoReply (DemoPanel::*)(const DemoCall &);
    struct Route {
        const char *method;
        const char *path;
        bool needsUser;
        Handler handler;
    };
    static const std::vector<Route> &routes();

    void seed();
    qint64 now() const;
    QString newToken() const;
    QString newTradeNo();
    DemoPlan *plan(qint64 id);
    DemoOrder *order(const QString &tradeNo, qint64 userId);
    DemoTicket *ticket(qint64 id, qint64 userId);
    DemoUser *userByEmail(const QString &email);
    void completeOrder(const QString &tradeNo);

    nlohmann::ordered_json planJson(const DemoPlan &plan) const;
    nlohmann::ordered_json orderJson(const DemoOrder &order) const;
    nlohmann::ordered_json ticketJson(const DemoTicket &ticket, bool withMessages) const;
    nlohmann::ordered_json userJson(const DemoUser &user) const;

    // Passport and guest routes.
    DemoReply login(const DemoCall &call);
    DemoReply registerAccount(const DemoCall &call);
    DemoReply sendEmailVerify(const DemoCall &call);
    DemoReply forgetPassword(const DemoCall &call);
    DemoReply siteConfig(const DemoCall &call);
    DemoReply fetchPlans(const DemoCall &call);
    DemoReply appVersion(const DemoCall &call);

    // Account routes.
    DemoReply userInfo(const DemoCall &call);
    DemoReply logout(const DemoCall &call);
    DemoReply getSubscribe(const DemoCall &call);
    DemoReply changePassword(const DemoCall &call);
    DemoReply updateUser(const DemoCall &call);
    DemoReply redeemGiftCard(const DemoCall &call);
    DemoReply userConfig(const DemoCall &call);

    // Shop routes.
    DemoReply paymentMethods(const DemoCall &call);
    DemoReply fetchOrders(const DemoCall &call);
    DemoReply orderDetail(const DemoCall &call);
    DemoReply saveOrder(const DemoCall &call);
    DemoReply checkout(const DemoCall &call);
    DemoReply cancelOrder(const DemoCall &call);
    DemoReply checkCoupon(const DemoCall &call);

    // Support routes.
    DemoReply fetchTickets(const DemoCall &call);
    DemoReply saveTicket(const DemoCall &call);
    DemoReply replyTicket(const DemoCall &call);
    DemoReply closeTicket(const DemoCall &call);
    DemoReply withdraw(const DemoCall &call);
    DemoReply inviteOverview(const DemoCall &call);
    DemoReply saveInviteCode(const DemoCall &call);
    DemoReply inviteDetails(const DemoCall &call);
    DemoReply transfer(const DemoCall &call);
    DemoReply fetchNodes(const DemoCall &call);
    DemoReply trafficLog(const DemoCall &call);

    // Routes outside the API.
    DemoReply subscription(const QString &token);
    DemoReply remoteConfig(bool base64);
    DemoReply trace(bool domestic);
    DemoReply pay(const QString &tradeNo);
    DemoReply home();

    DemoOptions m_options;
    QString m_baseUrl;
    std::vector<DemoUser> m_users;
    std::vector<std::pair<QString, qint64>> m_sessions; // auth token, user id
    std::vector<std::pair<QString, QString>> m_emailCodes;
    std::vector<DemoPlan> m_plans;
    std::vector<DemoOrder> m_orders;
    std::vector<DemoTicket> m_tickets;
    std::vector<DemoInviteCode> m_inviteCodes;
    std::vector<DemoCommission> m_commissions;
    std::vector<DemoGiftCard> m_giftCards;
    std::vector<DemoNode> m_nodes;
    qint64 m_nextId = 100;
};
