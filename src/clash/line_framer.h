#pragma once

#include "clash/framed_line.h"

#include <QByteArrayView>
#include <QList>

// Cuts a byte stream into lines at LF, CR or CRLF, also when a CRLF pair is split across
// two reads. A line that spans reads is kept in the pieces it came in (see FramedLine).
class LineFramer {
public:
    QList<FramedLine> feed(QByteArrayView bytes);

private:
    FramedLine m_pending;
    bool m_skipLeadingLineFeed = false;
};
