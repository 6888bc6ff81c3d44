#pragma once

#include "models/record_string.h"

#include <QString>

// The sticky group header of the proxies list: the group at the top of the scroll position
// and how far the next header pushes it up.
struct ProxiesListHeaderSelectorState {
    double offset = 0;
    int currentIndex = 0;

    bool operator==(const ProxiesListHeaderSelectorState &) const = default;
    QString toString() const
    {
        return RecordString("ProxiesListHeaderSelectorState")
            .field("offset", offset)
            .field("currentIndex", currentIndex)
            .str();
    }
};
