#include "clash/line_framer.h"

QList<QByteArray> LineFramer::feed(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype start = 0;
    if (m_skipLeadingLineFeed && size > 0) {
        m_skipLeadingLineFeed = false;
        if (data[0] == '\n')
            start = 1;
    }
    for (qsizetype i = start; i < size; ++i) {
        const char c = data[i];
        if (c != '\n' && c != '\r')
            continue;
        if (m_pending.isEmpty()) {
            lines << QByteArray(data + start, i - start).trimmed();
        } else {
            m_pending.append(data + start, i - start);
            lines << m_pending.trimmed();
            m_pending.clear();
        }
        if (c == '\r') {
            if (i + 1 < size) {
                if (data[i + 1] == '\n')
                    ++i;
            } else {
                m_skipLeadingLineFeed = true; // the LF of a CRLF may come with the next read
            }
        }
        start = i + 1;
    }
    if (start < size)
        m_pending.append(data + start, size - start);
    return lines;
}
