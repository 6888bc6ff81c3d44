#pragma once

#include "models/record/record_header.h"

#include <QString>
#include <QStringList>

// What a job of the core (a setup, a provider update) left out because a pattern went past a
// limit: the groups that lack members because of it and the providers that lack proxies, each
// list the first names of all (the counts say how many there are in all).
struct CoreLimit {
    QStringList groups;
    int groupCount = 0;
    QStringList providers;
    int providerCount = 0;

    bool operator==(const CoreLimit &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(CoreLimit);
