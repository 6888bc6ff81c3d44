/*
 * Filters the held records by keywords and search text, working on copies and leaving the state as
 * it is. A record has to pass both filters.
 */
#include "models/tracker_infos_state.h"

#include "models/record_string.h"

#include <QSet>

#include <algorithm>

std::vector<TrackerInfo> TrackerInfosState::list() const
{
    const QString untrimmed = query.toLower();
    const QString trimmed = untrimmed.trimmed();
    std::vector<TrackerInfo> out;
    for (const TrackerInfo &info : trackerInfos) {
        // Keywords are compared whole and case-sensitively with the chain names and the process
        // name. Each chosen keyword must be present, and an empty choice lets every record
        // through.
        QSet<QString> names(info.chains.begin(), info.chains.end());
        names.insert(info.metadata.process);
        const bool keywordsMatch = std::all_of(keywords.begin(), keywords.end(),
                                               [&](const QString &k) { return names.contains(k); });
        if (!keywordsMatch)
            continue;
        // An empty query is contained in any text, so it passes every record. Chains are joined
        // without a separator, so a query may match across two neighbouring names.
        const auto &m = info.metadata;
        // The destination IP is matched against the query as typed, the rest trimmed.
        if (m.network.toLower().contains(trimmed) || m.host.toLower().contains(trimmed) ||
            m.destinationIP.toLower().contains(untrimmed) ||
            m.process.toLower().contains(trimmed) ||
            info.chains.join(QString()).toLower().contains(trimmed))
            out.push_back(info);
    }
    return out;
}

QString TrackerInfosState::toString() const
{
    return RecordString("TrackerInfosState")
        .field("trackerInfos", trackerInfos)
        .field("keywords", keywords)
        .field("query", query)
        .field("autoScrollToEnd", autoScrollToEnd)
        .str();
}
