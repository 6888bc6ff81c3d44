#pragma once

#include "models/log.h"

#include <QString>
#include <QStringList>

#include <vector>

// The logs page's state: the lines, the level chips chosen and the search text as typed.
struct LogsState {
    std::vector<Log> logs;
    QStringList keywords;
    QString query;
    bool autoScrollToEnd = true;

    // The lines that pass the level chips and the search text, in their order.
    std::vector<Log> list() const;

    bool operator==(const LogsState &) const = default;
    QString toString() const;
};
