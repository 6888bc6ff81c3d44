#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The demo panel's in-memory records. Money in cents, traffic in bytes (plan quotas in
// gigabytes, as the panel gives them), times in Unix seconds.

inline constexpr qint64 kGiB = 1024LL * 1024 * 1024;
inline constexpr qint64 kDay = 86400;

struct DemoUser {
    qint64 id = 0;
    QString email;
    QString password;
    qint64 balance = 0;
    qint64 commissionBalance = 0;
    std::optional<qint64> planId;
    std::optional<qint64> expiredAt;
    qint64 u = 0;
    qint64 d = 0;
    qint64 transferEnable = 0;
    int remindExpire = 1;
    int remindTraffic = 1;
    int autoRenewal = 0;
    QString uuid;
    QString subscribeToken;
    qint64 createdAt = 0;
    std::optional<qint64> invitedBy;
};

struct DemoPlan {
    qint64 id = 0;
    QString name;
    qint64 transferEnableGb = 0;
    std::optional<qint64> speedLimit;
    int show = 1;
    int sort = 0;
    QString content;
    // In period order: month, quarter, half year, year, two years, three years, one time.
    std::optional<qint64> prices[7];
    std::optional<qint64> resetPrice;
};

struct DemoOrder {
    qint64 id = 0;
    QString tradeNo;
    qint64 userId = 0;
    qint64 planId = 0;
    QString period;
    qint64 totalAmount = 0;
    std::optional<qint64> handlingAmount;
    std::optional<qint64> discountAmount;
    std::optional<qint64> balanceAmount;
    std::optional<qint64> paymentId;
    int status = 0; // 0 pending, 1 opening, 2 cancelled, 3 done, 4 offset
    qint64 createdAt = 0;
    qint64 updatedAt = 0;
};

struct DemoTicketMessage {
    qint64 id = 0;
    qint64 userId = 0;
    QString message;
    qint64 createdAt = 0;
};

struct DemoTicket {
    qint64 id = 0;
    qint64 userId = 0;
    QString subject;
    int level = 0;
    int status = 0; // 0 open, 1 closed
    int replyStatus = 0;
    qint64 createdAt = 0;
    qint64 updatedAt = 0;
    std::vector<DemoTicketMessage> messages;
};

struct DemoInviteCode {
    qint64 id = 0;
    qint64 userId = 0;
    QString code;
    qint64 pv = 0;
    qint64 createdAt = 0;
};

struct DemoCommission {
    qint64 id = 0;
    qint64 userId = 0;
    QString tradeNo;
    qint64 orderAmount = 0;
    qint64 getAmount = 0;
    qint64 createdAt = 0;
};

struct DemoGiftCard {
    QString code;
    qint64 balance = 0;
    bool used = false;
};

struct DemoNode {
    qint64 id = 0;
    QString type;
    QString name;
    QString rate;
    QStringList tags;
    quint16 port = 0;
    bool online = true;
};
