#include "clash/line_framer.h"

QList<QByteArray> LineFramer::feed(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    for (const char c : bytes) {
        if (m_skipLeadingLineFeed) {
            m_skipLeadingLineFeed = false;
            if (c == '\n')
                continue;
        }
        if (c == '\n' || c == '\r') {
            lines << m_pending.trimmed();
            m_pending.clear();
            m_skipLeadingLineFeed = c == '\r';
            continue;
        }
        m_pending += c;
    }
    return lines;
}
