#include "clash/line_framer.h"

#include <cstring>
#include <utility>

namespace {
// The next CR or LF at or after `from`, or `end`. Lines are long and line ends rare, so both
// are searched with memchr rather than byte by byte.
const char *nextLineEnd(const char *from, const char *end)
{
    const auto size = static_cast<size_t>(end - from);
    const auto *lineFeed = static_cast<const char *>(std::memchr(from, '\n', size));
    const auto *searchEnd = lineFeed ? lineFeed : end;
    const auto *carriageReturn =
        static_cast<const char *>(std::memchr(from, '\r', static_cast<size_t>(searchEnd - from)));
    return carriageReturn ? carriageReturn : searchEnd;
}
} // namespace

QList<FramedLine> LineFramer::feed(QByteArrayView bytes)
{
    QList<FramedLine> lines;
    const char *data = bytes.data();
    const char *const end = data + bytes.size();
    const char *start = data;
    if (m_skipLeadingLineFeed && start < end) {
        m_skipLeadingLineFeed = false;
        if (*start == '\n')
            ++start;
    }
    while (start < end) {
        const char *lineEnd = nextLineEnd(start, end);
        if (lineEnd == end)
            break;
        if (m_pending.isEmpty()) {
            lines << FramedLine(QByteArray(start, lineEnd - start));
        } else {
            m_pending.append(QByteArrayView(start, lineEnd - start));
            lines << std::exchange(m_pending, FramedLine());
        }
        start = lineEnd + 1;
        if (*lineEnd == '\r') {
            if (start < end) {
                if (*start == '\n')
                    ++start;
            } else {
                m_skipLeadingLineFeed = true; // the LF of a CRLF may come with the next read
            }
        }
    }
    if (start < end)
        m_pending.append(QByteArrayView(start, end - start));
    return lines;
}
