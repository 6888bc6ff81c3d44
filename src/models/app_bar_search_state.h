#pragma once

#include "models/callback.h"
#include "models/record_string.h"

#include <QString>

#include <optional>

// A page's search mode: present while the page offers search; `query` is present while the
// search field is open.
struct AppBarSearchState {
    Callback<void(const QString &)> onSearch;
    std::optional<QString> query;

    bool operator==(const AppBarSearchState &) const = default;
    QString toString() const
    {
        return RecordString("AppBarSearchState")
            .field("onSearch", bool(onSearch))
            .field("query", query)
            .str();
    }
};
