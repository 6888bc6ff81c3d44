/*
 * Answers the ticket calls from memory. The open ticket is the only state kept: a reply is added
 * to it, so later fetches show the message for as long as this object lives. Creating and closing
 * only wait, and leave what the fetches return as it was.
 */
#pragma once

#include "canned_timing.h"
#include "views/tickets/tickets_api.h"

#include <QDateTime>

// The tickets of the gallery: an open and a closed ticket with a short conversation, and
// changes that take a moment, so the busy states show.
class CannedTicketsApi : public TicketsApi {
public:
    using TicketsApi::TicketsApi;

    QCoro::Task<std::vector<Ticket>> fetchTickets() override
    {
        co_return std::vector<Ticket>{m_open, closedTicket()};
    }
    QCoro::Task<Ticket> fetchTicketDetail(qint64 ticketId) override
    {
        // Id 2 is the closed ticket; every other id gets the open one, so no id fails.
        co_return ticketId == 2 ? closedTicket() : m_open;
    }
    QCoro::Task<> createTicket(qint64, QString, QString) override
    {
        co_await canned_timing::pause();
    }
    QCoro::Task<> replyTicket(qint64, QString message) override
    {
        co_await canned_timing::pause();
        // Added after the pause, so a fetch made during the wait still returns the old
        // conversation. The object must outlive the wait. The flag matches the opening message's,
        // not the answer's.
        m_open.messages.push_back({message, QDateTime::currentSecsSinceEpoch(), true});
    }
    QCoro::Task<> closeTicket(qint64) override { co_await canned_timing::pause(); }

private:
    static Ticket closedTicket()
    {
        return Ticket{
            {{QStringLiteral("上个月的订单可以开发票吗？"), canned_timing::at(9, 10, 2), true},
             {QStringLiteral("可以，已发送到您的邮箱。"), canned_timing::at(9, 11, 30), false}},
            2,
            QStringLiteral("发票申请"),
            0,
            1,
            canned_timing::at(9, 10, 2),
            canned_timing::at(8, 9, 0)};
    }

    Ticket m_open{{{QStringLiteral("今天下午开始所有香港节点都连不上，其他地区正常。"),
                    canned_timing::at(0, 14, 5), true},
                   {QStringLiteral("您好，香港线路正在维护，预计 30 分钟内恢复，请稍候。"),
                    canned_timing::at(0, 14, 20), false},
                   {QStringLiteral("好的，谢谢。"), canned_timing::at(0, 14, 22), true}},
                  1,
                  QStringLiteral("香港节点无法连接"),
                  2,
                  0,
                  canned_timing::at(0, 14, 5),
                  canned_timing::at(0, 14, 22)};
};
