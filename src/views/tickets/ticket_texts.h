#pragma once

#include <QString>
#include <QtGlobal>

// The words the ticket pages show for a ticket's numbers.
namespace TicketTexts {

// Only status 0 is open; every other status is shown and treated as closed.
bool isOpen(qint64 status);
// "已开启", "已关闭", else "未知".
QString statusText(qint64 status);
// "低", "中", "高"; any other level "低".
QString levelText(qint64 level);
// "工单数 " and the count.
QString countHeader(qsizetype count);

} // namespace TicketTexts
