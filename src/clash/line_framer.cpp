#include "clash/line_framer.h"

#include <algorithm>
#include <cstring>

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

// Appends to the part of a line read so far. Qt's own growth of the buffer always copies it;
// growing it ahead through realloc lets the allocator extend it in place or, for a block
// mapped on its own, move its pages instead of copying them.
void appendPart(QByteArray &pending, const char *from, qsizetype size)
{
    const qsizetype needed = pending.size() + size;
    if (needed > pending.capacity())
        pending.reserve(std::max(needed, pending.capacity() * 2));
    pending.append(from, size);
}
} // namespace

QList<QByteArray> LineFramer::feed(QByteArrayView bytes)
{
    QList<QByteArray> lines;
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
            lines << QByteArray(start, lineEnd - start).trimmed();
        } else {
            appendPart(m_pending, start, lineEnd - start);
            lines << m_pending.trimmed();
            m_pending.clear();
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
        appendPart(m_pending, start, end - start);
    return lines;
}
