/*
 * Keeps a demo provider's records in memory and answers requests from them. The constructor seeds
 * an account with plans, orders, tickets and nodes; handle() then sends each call to a fixed GET
 * page or, through the route table, to a member function. The login check in handle() looks only
 * at the call's user pointer, so userForToken() has to be consulted before it. The lookup methods
 * return pointers into the vectors, which stay valid only until the vector they point into
 * reallocates or loses elements. The JSON helpers turn records into the field names that clients
 * see.
 */
#include "demo_panel.h"

#include "demo_text.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QUuid>

using Json = nlohmann::ordered_json;

// Members are initialised in the order the class declares them, so m_options is ready when
// m_baseUrl reads the port from it. The parameter has been moved from by then and should not be
// read. With port 0 the URL is only a placeholder until setBaseUrl() supplies the real one.
DemoPanel::DemoPanel(DemoOptions options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_baseUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_options.port))
{
    seed();
}

qint64 DemoPanel::now() const
{
    return QDateTime::currentSecsSinceEpoch();
}

// Four 32-bit values fill the 16 bytes exactly, so the size and the count must change together;
// the buffer starts uninitialised because all of it is overwritten. Hex encoding doubles the
// length to 32 characters. The numbers come from the operating system's random source.
QString DemoPanel::newToken() const
{
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), 4);
    return QString::fromLatin1(bytes.toHex());
}

// Fourteen digits of local time are followed by the counter padded to six. The counter keeps two
// orders made within one second apart. seed() moves it from 100 to 103, so if nothing else
// advances it, the first number made here ends in 000104.
QString DemoPanel::newTradeNo()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) +
           QString::number(++m_nextId).rightJustified(6, u'0');
}

// Runs once, from the constructor. Users, plans and orders are appended, so a second call would
// duplicate them. Record times are offsets from a single reading of the clock, which gives the
// data the same age whenever the panel starts. The records refer to each other by id: orders and
// tickets belong to user 1, and orders name plans from the list below.
void DemoPanel::seed()
{
    const qint64 t = now();
    DemoUser demo;
    demo.id = 1;
    demo.email = m_options.email;
    demo.password = m_options.password;
    demo.balance = 500;
    demo.commissionBalance = 1280;
    // This is the 300 GB plan below, and transferEnable is set to match it. Change the two
    // together.
    demo.planId = 2;
    demo.expiredAt = t + 20 * kDay;
    demo.u = 13207024435; // 12.3 GiB
    demo.d = 48962627174; // 45.6 GiB
    demo.transferEnable = 300 * kGiB;
    demo.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    demo.subscribeToken = newToken();
    demo.createdAt = t - 200 * kDay;
    m_users.push_back(demo);

    // The content is JSON kept as text, and planJson() sends it as a string, not as a nested
    // array. The two raw literals join into one, so the comma ending the first is needed.
    const QString features = QStringLiteral(
        R"([{"feature":"全球节点","support":true},{"feature":"流媒体解锁","support":true},)"
        R"({"feature":"专线加速","support":false}])");
    // The prices fill slots 0 to 6 in the order of the key list in planJson(), so a list may hold
    // at most seven. An empty price is sent as null. For plan 1 that means 990 for a month, 2790
    // for a quarter, null for half a year and 9990 for a year, with 500 as the reset price.
    const auto makePlan = [&](qint64 id, const char *name, qint64 gb, std::optional<qint64> speed,
                              int sort, std::initializer_list<std::optional<qint64>> prices,
                              std::optional<qint64> reset, int show = 1) {
        DemoPlan plan;
        plan.id = id;
        plan.name = QString::fromUtf8(name);
        plan.transferEnableGb = gb;
        plan.speedLimit = speed;
        plan.sort = sort;
        plan.show = show;
        plan.content = features;
        int i = 0;
        for (const auto &price : prices)
            plan.prices[i++] = price;
        plan.resetPrice = reset;
        m_plans.push_back(plan);
    };
    const std::optional<qint64> none;
    makePlan(1, "入门版", 100, none, 3, {990, 2790, none, 9990, none, none, none}, 500);
    makePlan(2, "标准版", 300, none, 1, {1990, 5490, 10490, 19990, 35990, none, none}, 1000);
    makePlan(3, "旗舰版", 1000, 1000, 2, {4990, none, none, 49900, none, 129900, none}, 2000);
    // Only the last slot is filled, so this plan has a one-time price and no recurring one.
    makePlan(4, "流量包 50GB", 50, none, 4, {none, none, none, none, none, none, 1500}, none);
    makePlan(5, "内部测试", 10, none, 0, {100, none, none, none, none, none, none}, none, 0);

    // Ids come from the counter that newTradeNo() also uses, giving 101 to 103 here. Status 3 is
    // the one orderJson() reports with a payment time, so only those orders get a payment method;
    // their updatedAt, 60 seconds after creation, serves as that time.
    const auto makeOrder = [&](const QString &tradeNo, qint64 planId, const char *period,
                               qint64 total, int status, qint64 age) {
        DemoOrder order;
        order.id = ++m_nextId;
        order.tradeNo = tradeNo;
        order.userId = 1;
        order.planId = planId;
        order.period = QString::fromUtf8(period);
        order.totalAmount = total;
        order.status = status;
        order.createdAt = t - age;
        order.updatedAt = order.createdAt + 60;
        if (status == 3)
            order.paymentId = 1;
        m_orders.push_back(order);
    };
    // These fixed numbers have 19 digits and newTradeNo() makes at least 20, so the two cannot
    // collide. The dates inside them do not follow createdAt, which moves with the start time.
    makeOrder(QStringLiteral("2024050109301200001"), 2, "month_price", 1990, 3, 40 * kDay);
    makeOrder(QStringLiteral("2024051210150800002"), 3, "year_price", 49900, 2, 25 * kDay);
    makeOrder(QStringLiteral("2024052008000000003"), 2, "month_price", 1990, 3, 10 * kDay);

    // In the messages, the second value is the author: 1 is the account that owns the ticket and 0
    // the provider's side. ticketJson() derives is_me from it. Message ids run on across both
    // tickets.
    DemoTicket open;
    open.id = 1;
    open.userId = 1;
    open.subject = QStringLiteral("香港节点晚高峰速度慢");
    open.level = 1;
    open.createdAt = t - 3 * kDay;
    open.updatedAt = t - 2 * kDay;
    open.replyStatus = 0;
    open.messages = {
        {1, 1, QStringLiteral("晚上八点以后香港 01 只有 2Mbps，其他时间正常。"), t - 3 * kDay},
        {2, 0, QStringLiteral("您好，我们已调整线路，请今晚再试并告诉我们结果。"), t - 2 * kDay},
    };
    DemoTicket closed;
    closed.id = 2;
    closed.userId = 1;
    closed.subject = QStringLiteral("如何在 macOS 上导入订阅");
    closed.level = 0;
    closed.status = 1;
    closed.replyStatus = 1;
    closed.createdAt = t - 30 * kDay;
    closed.updatedAt = t - 29 * kDay;
    closed.messages = {
        {3, 1, QStringLiteral("登录后节点列表是空的。"), t - 30 * kDay},
        {4, 0, QStringLiteral("请在代理页面点击“更新节点”。"), t - 29 * kDay},
    };
    m_tickets = {open, closed};

    m_inviteCodes = {{1, 1, QStringLiteral("DEMO2024"), 37, t - 90 * kDay}};
    // In both rows the second amount is a fifth of the first: 1990 gives 398 and 4990 gives 998.
    m_commissions = {
        {1, 1, QStringLiteral("2024041108000000101"), 1990, 398, t - 50 * kDay},
        {2, 1, QStringLiteral("2024042120000000102"), 4990, 998, t - 35 * kDay},
    };
    m_giftCards = {{QStringLiteral("GIFT-DEMO-2024"), 1000, false}};

    // The order matters twice: subscriptionProfile() hands out the ports by position to its own
    // proxy list, which has the same names in the same order, and the port overrides below are
    // matched by position too.
    m_nodes = {
        {1,
         QStringLiteral("shadowsocks"),
         QStringLiteral("香港 01"),
         QStringLiteral("1"),
         {QStringLiteral("HK"), QStringLiteral("IEPL")},
         21001,
         true},
        {2,
         QStringLiteral("vmess"),
         QStringLiteral("日本 01"),
         QStringLiteral("1"),
         {QStringLiteral("JP")},
         21002,
         true},
        {3,
         QStringLiteral("trojan"),
         QStringLiteral("新加坡 01"),
         QStringLiteral("1.5"),
         {QStringLiteral("SG"), QStringLiteral("Netflix")},
         21003,
         true},
        {4,
         QStringLiteral("shadowsocks"),
         QStringLiteral("美国 01"),
         QStringLiteral("0.8"),
         {QStringLiteral("US")},
         21004,
         false},
        {5,
         QStringLiteral("vmess"),
         QStringLiteral("台湾 01"),
         QStringLiteral("1"),
         {QStringLiteral("TW")},
         21005,
         true},
        {6,
         QStringLiteral("trojan"),
         QStringLiteral("韩国 01"),
         QStringLiteral("2"),
         {QStringLiteral("KR")},
         21006,
         true},
    };
    // Stops at the shorter list. With two ports given, nodes 1 and 2 change while 3 to 6 keep
    // 21003 to 21006; ports beyond the sixth are ignored.
    for (std::size_t i = 0; i < m_nodes.size() && i < std::size_t(m_options.nodePorts.size()); ++i)
        m_nodes[i].port = m_options.nodePorts[qsizetype(i)];
}

// The table is built on the first call and shared by all panels, so it holds member pointers
// rather than anything tied to one object. Rows under /user/ require an account; for the others
// call.user may be null, and their handlers must allow for that.
const std::vector<DemoPanel::Route> &DemoPanel::routes()
{
    static const std::vector<Route> table = {
        {"POST", "/passport/auth/login", false, &DemoPanel::login},
        {"POST", "/passport/auth/register", false, &DemoPanel::registerAccount},
        {"POST", "/passport/comm/sendEmailVerify", false, &DemoPanel::sendEmailVerify},
        {"POST", "/passport/auth/forget", false, &DemoPanel::forgetPassword},
        {"GET", "/guest/comm/config", false, &DemoPanel::siteConfig},
        {"GET", "/guest/plan/fetch", false, &DemoPanel::fetchPlans},
        {"GET", "/guest/app/getVersion", false, &DemoPanel::appVersion},
        {"GET", "/user/info", true, &DemoPanel::userInfo},
        {"GET", "/user/logout", true, &DemoPanel::logout},
        {"GET", "/user/getSubscribe", true, &DemoPanel::getSubscribe},
        {"POST", "/user/changePassword", true, &DemoPanel::changePassword},
        {"POST", "/user/update", true, &DemoPanel::updateUser},
        {"POST", "/user/redeemgiftcard", true, &DemoPanel::redeemGiftCard},
        {"GET", "/user/comm/config", true, &DemoPanel::userConfig},
        {"GET", "/user/order/getPaymentMethod", true, &DemoPanel::paymentMethods},
        {"GET", "/user/order/fetch", true, &DemoPanel::fetchOrders},
        {"GET", "/user/order/detail", true, &DemoPanel::orderDetail},
        {"POST", "/user/order/save", true, &DemoPanel::saveOrder},
        {"POST", "/user/order/checkout", true, &DemoPanel::checkout},
        {"POST", "/user/order/cancel", true, &DemoPanel::cancelOrder},
        {"POST", "/user/coupon/check", true, &DemoPanel::checkCoupon},
        {"GET", "/user/ticket/fetch", true, &DemoPanel::fetchTickets},
        {"POST", "/user/ticket/save", true, &DemoPanel::saveTicket},
        {"POST", "/user/ticket/reply", true, &DemoPanel::replyTicket},
        {"POST", "/user/ticket/close", true, &DemoPanel::closeTicket},
        {"POST", "/user/ticket/withdraw", true, &DemoPanel::withdraw},
        {"GET", "/user/invite/fetch", true, &DemoPanel::inviteOverview},
        {"GET", "/user/invite/save", true, &DemoPanel::saveInviteCode},
        {"GET", "/user/invite/details", true, &DemoPanel::inviteDetails},
        {"POST", "/user/transfer", true, &DemoPanel::transfer},
        {"GET", "/user/server/fetch", true, &DemoPanel::fetchNodes},
        {"GET", "/user/stat/getTrafficLog", true, &DemoPanel::trafficLog},
    };
    return table;
}

// An empty token is turned away first, so it can never match a session. A session whose user id is
// no longer among the users gives nullptr, like an unknown token.
DemoUser *DemoPanel::userForToken(const QByteArray &token)
{
    if (token.isEmpty())
        return nullptr;
    for (const auto &[session, userId] : m_sessions) {
        if (session.toUtf8() == token) {
            for (DemoUser &user : m_users) {
                if (user.id == userId)
                    return &user;
            }
        }
    }
    return nullptr;
}

// The fixed GET pages are tried before the table and skip its login check; "/sub/" relies on the
// token in its path instead. Other methods on those paths fall through to the table, which does
// not list them, and end in 404.
DemoReply DemoPanel::handle(const DemoCall &call)
{
    const QString path = call.path;
    if (call.method == "GET") {
        // Both "/sub/" and "/pay/" are five characters long, hence mid(5): "/sub/abc" yields
        // "abc". A changed prefix needs a matching count.
        if (path.startsWith(QStringLiteral("/sub/")))
            return subscription(path.mid(5));
        if (path.startsWith(QStringLiteral("/pay/")))
            return pay(path.mid(5));
        if (path == QStringLiteral("/remote-config"))
            return remoteConfig(false);
        if (path == QStringLiteral("/remote-config.b64"))
            return remoteConfig(true);
        if (path == QStringLiteral("/cdn-cgi/trace"))
            return trace(false);
        if (path == QStringLiteral("/domestic/cdn-cgi/trace"))
            return trace(true);
        if (path == QStringLiteral("/") || path.isEmpty())
            return home();
    }
    // Separates a wrong method from an unknown path: POST to /user/info gives 405, while a path in
    // no row gives 404. The search goes on after a method mismatch, so one path may have a row for
    // each method.
    bool pathKnown = false;
    for (const Route &route : routes()) {
        if (path != QLatin1String(route.path))
            continue;
        pathKnown = true;
        if (call.method != route.method)
            continue;
        // Checked after the method, so a wrong method gets 405 even without a login.
        if (route.needsUser && !call.user)
            return DemoReply::refuse(403, QStringLiteral("未登录或登陆已过期"));
        return (this->*route.handler)(call);
    }
    if (pathKnown)
        return DemoReply::refuse(405, QStringLiteral("Method not allowed"));
    return DemoReply::refuse(404, QStringLiteral("Not found"));
}

DemoPlan *DemoPanel::plan(qint64 id)
{
    for (DemoPlan &plan : m_plans) {
        if (plan.id == id)
            return &plan;
    }
    return nullptr;
}

// A userId of 0 lifts the owner check and finds anyone's order. Code acting for an account has to
// pass that account's id, or it could reach another user's order.
DemoOrder *DemoPanel::order(const QString &tradeNo, qint64 userId)
{
    for (DemoOrder &order : m_orders) {
        if (order.tradeNo == tradeNo && (userId == 0 || order.userId == userId))
            return &order;
    }
    return nullptr;
}

// Unlike order(), this has no wildcard: the owner must match, and a ticket of another user looks
// the same as a missing one.
DemoTicket *DemoPanel::ticket(qint64 id, qint64 userId)
{
    for (DemoTicket &ticket : m_tickets) {
        if (ticket.id == id && ticket.userId == userId)
            return &ticket;
    }
    return nullptr;
}

// Case is ignored, so two spellings of an address that differ only in capitals name one account.
DemoUser *DemoPanel::userByEmail(const QString &email)
{
    for (DemoUser &user : m_users) {
        if (user.email.compare(email, Qt::CaseInsensitive) == 0)
            return &user;
    }
    return nullptr;
}

using DemoText::optionalJson;

Json DemoPanel::planJson(const DemoPlan &plan) const
{
    // The position of a key here is the index of its price in DemoPlan::prices. Reordering either
    // side alone would put prices under the wrong period.
    static const char *keys[] = {"month_price",  "quarter_price",  "half_year_price",
                                 "year_price",   "two_year_price", "three_year_price",
                                 "onetime_price"};
    Json json = {
        {"id", plan.id},
        {"group_id", 1},
        {"transfer_enable", plan.transferEnableGb},
        {"device_limit", nullptr},
        {"name", plan.name.toStdString()},
        {"speed_limit", optionalJson(plan.speedLimit)},
        {"show", plan.show},
        {"sort", plan.sort},
        {"renew", 1},
        {"content", plan.content.toStdString()},
    };
    // Periods without a price are sent as null, so all seven keys are present in each plan.
    for (int i = 0; i < 7; ++i)
        json[keys[i]] = optionalJson(plan.prices[i]);
    json["reset_price"] = optionalJson(plan.resetPrice);
    json["reset_traffic_method"] = nullptr;
    json["capacity_limit"] = nullptr;
    json["created_at"] = 1700000000;
    json["updated_at"] = 1710000000;
    return json;
}

Json DemoPanel::orderJson(const DemoOrder &order) const
{
    // The payment time is not read from a field of its own: at status 3 it is updatedAt, so
    // changing updatedAt on a paid order also moves paid_at.
    Json json = {
        {"invite_user_id", nullptr},
        {"plan_id", order.planId},
        {"coupon_id", nullptr},
        {"payment_id", optionalJson(order.paymentId)},
        {"type", 1},
        {"period", order.period.toStdString()},
        {"trade_no", order.tradeNo.toStdString()},
        {"callback_no", nullptr},
        {"total_amount", order.totalAmount},
        {"handling_amount", optionalJson(order.handlingAmount)},
        {"discount_amount", optionalJson(order.discountAmount)},
        {"surplus_amount", nullptr},
        {"refund_amount", nullptr},
        {"balance_amount", optionalJson(order.balanceAmount)},
        {"surplus_order_ids", nullptr},
        {"status", order.status},
        {"commission_status", 0},
        {"commission_balance", 0},
        {"actual_commission_balance", nullptr},
        {"paid_at", order.status == 3 ? Json(order.updatedAt) : Json(nullptr)},
        {"created_at", order.createdAt},
        {"updated_at", order.updatedAt},
    };
    // This method is const and plan() is not, hence the separate search. If no plan has the id,
    // the "plan" key is left out rather than set to null.
    for (const DemoPlan &plan : m_plans) {
        if (plan.id == order.planId)
            json["plan"] = planJson(plan);
    }
    return json;
}

Json DemoPanel::ticketJson(const DemoTicket &ticket, bool withMessages) const
{
    Json json = {
        {"id", ticket.id},
        {"user_id", ticket.userId},
        {"subject", ticket.subject.toStdString()},
        {"level", ticket.level},
        {"status", ticket.status},
        {"reply_status", ticket.replyStatus},
        {"created_at", ticket.createdAt},
        {"updated_at", ticket.updatedAt},
    };
    // Without messages the key is absent, not an empty array, so a reader can tell a summary from
    // a ticket that has none.
    if (withMessages) {
        Json messages = Json::array();
        for (const DemoTicketMessage &message : ticket.messages) {
            // The author is compared with the ticket's owner, not with whoever asks: in a ticket
            // of user 1, a message by 1 has is_me true and one by 0 has it false.
            messages.push_back({
                {"id", message.id},
                {"user_id", message.userId},
                {"ticket_id", ticket.id},
                {"message", message.message.toStdString()},
                {"created_at", message.createdAt},
                {"updated_at", message.createdAt},
                {"is_me", message.userId == ticket.userId},
            });
        }
        json["message"] = messages;
    }
    return json;
}

Json DemoPanel::userJson(const DemoUser &user) const
{
    // The last login is simply the time of this call, as no login time is read from the record.
    // The password and the subscription token are left out of the reply.
    return {
        {"email", user.email.toStdString()},
        {"transfer_enable", user.transferEnable},
        {"device_limit", nullptr},
        {"last_login_at", now()},
        {"created_at", user.createdAt},
        {"banned", 0},
        {"auto_renewal", user.autoRenewal},
        {"remind_expire", user.remindExpire},
        {"remind_traffic", user.remindTraffic},
        {"expired_at", optionalJson(user.expiredAt)},
        {"balance", user.balance},
        {"commission_balance", user.commissionBalance},
        {"plan_id", optionalJson(user.planId)},
        {"discount", nullptr},
        {"commission_rate", nullptr},
        {"telegram_id", nullptr},
        {"uuid", user.uuid.toStdString()},
        {"avatar_url", nullptr},
    };
}
