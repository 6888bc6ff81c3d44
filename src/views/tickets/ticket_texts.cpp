/*
 * Maps a ticket's status and level numbers to display strings with stateless switches.
 */
#include "views/tickets/ticket_texts.h"

namespace TicketTexts {

bool isOpen(qint64 status)
{
    return status == 0;
}

QString statusText(qint64 status)
{
    switch (status) {
    case 0:
        return QStringLiteral("已开启");
    case 1:
        return QStringLiteral("已关闭");
    // A status of 5 reads as unknown here, while isOpen answers false for it.
    default:
        return QStringLiteral("未知");
    }
}

QString levelText(qint64 level)
{
    switch (level) {
    case 1:
        return QStringLiteral("中");
    case 2:
        return QStringLiteral("高");
    // Level 0 lands here, as do negatives and 3 upwards.
    default:
        return QStringLiteral("低");
    }
}

QString countHeader(qsizetype count)
{
    return QStringLiteral("工单数 ") + QString::number(count);
}

} // namespace TicketTexts
