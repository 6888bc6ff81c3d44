/*
 * Filters the log lines by level and search text, and builds the state's string form.
 */
#include "models/logs_state.h"

#include "models/record_string.h"

#include <algorithm>

std::vector<Log> LogsState::list() const
{
    const QString q = query.toLower();
    std::vector<Log> out;
    for (const Log &log : logs) {
        const QString level = QString::fromLatin1(enumStoredText(log.logLevel));
        // all_of over an empty list is true, so without keywords a line of any level passes.
        const bool levelMatches = std::all_of(keywords.begin(), keywords.end(),
                                              [&](const QString &k) { return k == level; });
        // An empty query is contained in any text, so it keeps each line whose level matches.
        if (levelMatches && (log.payload.toLower().contains(q) || level.contains(q)))
            out.push_back(log);
    }
    return out;
}

QString LogsState::toString() const
{
    return RecordString("LogsState")
        .field("logs", logs)
        .field("keywords", keywords)
        .field("query", query)
        .field("autoScrollToEnd", autoScrollToEnd)
        .str();
}
