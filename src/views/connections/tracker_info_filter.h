#pragma once

#include "models/tracker_info.h"

#include <QString>
#include <QStringList>

// Whether a connection or request record passes the keyword chips and the search text: every
// chip names one of its chains or its process exactly, and the text (trimmed, any case) is in
// its network, host, process or joined chain, or the text as typed is in its destination IP.
// Reads the record in place: nothing is copied for the records that pass.
class TrackerInfoFilter {
public:
    TrackerInfoFilter(const QString &query, const QStringList &keywords);

    // Every record passes: no chip and no text to look for.
    bool passesAll() const { return m_keywords.isEmpty() && m_trimmed.isEmpty(); }
    bool operator()(const TrackerInfo &info) const;

private:
    QString m_untrimmed;
    QString m_trimmed;
    QStringList m_keywords;
};
