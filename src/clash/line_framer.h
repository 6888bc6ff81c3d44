#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// Cuts a byte stream into lines at LF, CR or CRLF, also when a CRLF pair is split across
// two reads. Lines are returned without their ending and without surrounding white space.
class LineFramer {
public:
    QList<QByteArray> feed(QByteArrayView bytes);

private:
    QByteArray m_pending;
    bool m_skipLeadingLineFeed = false;
};
