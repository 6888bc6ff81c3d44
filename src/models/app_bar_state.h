#pragma once

#include "models/app_bar_search_state.h"
#include "models/record_string.h"

#include <QString>

#include <optional>

// The state of a page's top bar inside the common scaffold.
struct AppBarState {
    std::optional<AppBarSearchState> searchState;

    bool operator==(const AppBarState &) const = default;
    QString toString() const
    {
        return RecordString("AppBarState").field("searchState", searchState).str();
    }
};
