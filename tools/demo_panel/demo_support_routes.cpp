// Support routes of the demo panel: tickets with replies, invitations and commission,
// nodes and the traffic log.
#include "demo_panel.h"
#include "demo_text.h"

#include <QDate>
#include <QDateTime>
#include <QRandomGenerator>

using Json = nlohmann::ordered_json;
using DemoText::number;
using DemoText::text;

DemoReply DemoPanel::fetchTickets(const DemoCall &call)
{
    if (call.query.hasQueryItem(QStringLiteral("id"))) {
        const DemoTicket *found =
            ticket(call.query.queryItemValue(QStringLiteral("id")).toLongLong(), call.user->id);
        if (!found)
            return DemoReply::refuse(400, QStringLiteral("工单不存在"));
        return DemoReply::data(ticketJson(*found, true));
    }
    Json list = Json::array();
    for (auto it = m_tickets.rbegin(); it != m_tickets.rend(); ++it) {
        if (it->userId == call.user->id)
            list.push_back(ticketJson(*it, false));
    }
    return DemoReply::data(list);
}

DemoReply DemoPanel::saveTicket(const DemoCall &call)
{
    const QString subject = text(call.body, "subject").trimmed();
    const QString message = text(call.body, "message").trimmed();
    const qint64 level = number(call.body, "level").value_or(-1);
    if (subject.isEmpty())
        return DemoReply::invalid("subject", QStringLiteral("工单主题不能为空"));
    if (level < 0 || level > 2)
        return DemoReply::invalid("level", QStringLiteral("工单级别格式有误"));
    if (message.isEmpty())
        return DemoReply::invalid("message", QStringLiteral("消息不能为空"));
    DemoTicket created;
    created.id = ++m_nextId;
    created.userId = call.user->id;
    created.subject = subject;
    created.level = static_cast<int>(level);
    created.createdAt = now();
    created.updatedAt = created.createdAt;
    created.messages.push_back({++m_nextId, call.user->id, message, created.createdAt});
    m_tickets.push_back(created);
    return DemoReply::data(true);
}

DemoReply DemoPanel::replyTicket(const DemoCall &call)
{
    DemoTicket *found = ticket(number(call.body, "id").value_or(0), call.user->id);
    const QString message = text(call.body, "message").trimmed();
    if (!found)
        return DemoReply::refuse(400, QStringLiteral("工单不存在"));
    if (found->status != 0)
        return DemoReply::refuse(400, QStringLiteral("工单已关闭，无法回复"));
    if (message.isEmpty())
        return DemoReply::invalid("message", QStringLiteral("消息不能为空"));
    const qint64 t = now();
    found->messages.push_back({++m_nextId, call.user->id, message, t});
    // Support of the demo answers at once.
    found->messages.push_back(
        {++m_nextId, 0, QStringLiteral("客服（演示）：已收到您的消息，我们会尽快处理。"), t + 1});
    found->updatedAt = t + 1;
    found->replyStatus = 1;
    return DemoReply::data(true);
}

DemoReply DemoPanel::closeTicket(const DemoCall &call)
{
    DemoTicket *found = ticket(number(call.body, "id").value_or(0), call.user->id);
    if (!found)
        return DemoReply::refuse(400, QStringLiteral("工单不存在"));
    found->status = 1;
    found->updatedAt = now();
    return DemoReply::data(true);
}

DemoReply DemoPanel::withdraw(const DemoCall &call)
{
    const QString method = text(call.body, "withdraw_method").trimmed();
    const QString account = text(call.body, "withdraw_account").trimmed();
    if (method.isEmpty() || account.isEmpty())
        return DemoReply::invalid("withdraw_account", QStringLiteral("提现方式和账号不能为空"));
    if (call.user->commissionBalance < 100)
        return DemoReply::refuse(400, QStringLiteral("当前系统要求的提现门槛佣金需为 1 元"));
    DemoTicket request;
    request.id = ++m_nextId;
    request.userId = call.user->id;
    request.subject = QStringLiteral("[提现申请] 本工单由系统发出");
    request.level = 2;
    request.createdAt = now();
    request.updatedAt = request.createdAt;
    request.messages.push_back(
        {++m_nextId, call.user->id,
         QStringLiteral("提现方式：%1\r\n提现账号：%2\r\n").arg(method, account),
         request.createdAt});
    m_tickets.push_back(request);
    return DemoReply::data(true);
}

DemoReply DemoPanel::inviteOverview(const DemoCall &call)
{
    Json codes = Json::array();
    for (const DemoInviteCode &code : m_inviteCodes) {
        if (code.userId != call.user->id)
            continue;
        codes.push_back({
            {"id", code.id},
            {"user_id", code.userId},
            {"code", code.code.toStdString()},
            {"pv", code.pv},
            {"status", 0},
            {"created_at", code.createdAt},
            {"updated_at", code.createdAt},
        });
    }
    qint64 invited = 0;
    for (const DemoUser &user : m_users)
        invited += user.invitedBy == call.user->id ? 1 : 0;
    qint64 total = 0;
    for (const DemoCommission &commission : m_commissions)
        total += commission.userId == call.user->id ? commission.getAmount : 0;
    // Registered invitees, commission earned, commission pending, rate (%), available.
    const Json stat = {invited + 3, total, 0, 20, call.user->commissionBalance};
    return DemoReply::data({{"codes", codes}, {"stat", stat}});
}

DemoReply DemoPanel::saveInviteCode(const DemoCall &call)
{
    int count = 0;
    for (const DemoInviteCode &code : m_inviteCodes)
        count += code.userId == call.user->id ? 1 : 0;
    if (count >= 5)
        return DemoReply::refuse(400, QStringLiteral("已达到创建数量上限"));
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString code;
    for (int i = 0; i < 8; ++i)
        code.append(QLatin1Char(alphabet[QRandomGenerator::system()->bounded(32)]));
    m_inviteCodes.push_back({++m_nextId, call.user->id, code, 0, now()});
    return DemoReply::data(true);
}

DemoReply DemoPanel::inviteDetails(const DemoCall &call)
{
    Json list = Json::array();
    for (const DemoCommission &commission : m_commissions) {
        if (commission.userId != call.user->id)
            continue;
        list.push_back({
            {"id", commission.id},
            {"order_amount", commission.orderAmount},
            {"trade_no", commission.tradeNo.toStdString()},
            {"get_amount", commission.getAmount},
            {"created_at", commission.createdAt},
        });
    }
    const size_t total = list.size();
    return DemoReply::json(200, {{"data", list}, {"total", total}});
}

DemoReply DemoPanel::transfer(const DemoCall &call)
{
    const qint64 amount = number(call.body, "transfer_amount").value_or(0);
    if (amount <= 0)
        return DemoReply::invalid("transfer_amount", QStringLiteral("划转金额不正确"));
    if (amount > call.user->commissionBalance)
        return DemoReply::refuse(400, QStringLiteral("推广佣金余额不足"));
    call.user->commissionBalance -= amount;
    call.user->balance += amount;
    return DemoReply::data(true);
}

DemoReply DemoPanel::fetchNodes(const DemoCall &)
{
    Json list = Json::array();
    const qint64 t = now();
    for (const DemoNode &node : m_nodes) {
        Json tags = Json::array();
        for (const QString &tag : node.tags)
            tags.push_back(tag.toStdString());
        list.push_back({
            {"id", node.id},
            {"group_id", {1, 2}},
            {"route_id", nullptr},
            {"parent_id", nullptr},
            {"tags", tags},
            {"name", node.name.toStdString()},
            {"rate", node.rate.toStdString()},
            {"host", "127.0.0.1"},
            {"port", node.port},
            {"server_port", node.port},
            {"cipher", "aes-128-gcm"},
            {"show", 1},
            {"sort", node.id},
            {"created_at", 1700000000},
            {"updated_at", 1710000000},
            {"type", node.type.toStdString()},
            {"is_online", node.online ? 1 : 0},
            {"cache_key",
             (node.type + QStringLiteral("-") + QString::number(node.id)).toStdString()},
            {"last_check_at", node.online ? Json(t - 30) : Json(t - 3600)},
        });
    }
    return DemoReply::data(list);
}

DemoReply DemoPanel::trafficLog(const DemoCall &call)
{
    // Fourteen days of traffic, oldest first (the client sorts), on two rate tiers.
    Json list = Json::array();
    const QDate today = QDate::currentDate();
    for (int day = 13; day >= 0; --day) {
        const qint64 recordAt = today.addDays(-day).startOfDay().toSecsSinceEpoch();
        const qint64 base = (day * 37 + 11) % 17 + 3;
        list.push_back({{"d", base * 180000000},
                        {"u", base * 12000000},
                        {"record_at", recordAt},
                        {"user_id", call.user->id},
                        {"server_rate", "1.00"}});
        if (day % 3 == 0)
            list.push_back({{"d", base * 40000000},
                            {"u", base * 3000000},
                            {"record_at", recordAt},
                            {"user_id", call.user->id},
                            {"server_rate", "1.50"}});
    }
    return DemoReply::data(list);
}
