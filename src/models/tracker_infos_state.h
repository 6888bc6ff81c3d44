#pragma once

#include "models/tracker_info.h"

#include <QString>
#include <QStringList>

#include <vector>

// The connections and requests pages' state: the records, the keyword chips chosen and the
// search text as typed.
struct TrackerInfosState {
    std::vector<TrackerInfo> trackerInfos;
    QStringList keywords;
    QString query;
    bool autoScrollToEnd = true;

    // The records that pass the keyword chips and the search text, in their order.
    std::vector<TrackerInfo> list() const;

    bool operator==(const TrackerInfosState &) const = default;
    QString toString() const;
};
