#pragma once

#include "enum/enums.h"

#include <QString>

#include <optional>
#include <vector>

// One page of the navigation: where it is offered and what the shell shows for it.
struct NavigationItem {
    // Name of the Material icon shown in the rail, the bar or the more list.
    QString icon;
    PageLabel label = PageLabel::dashboard;
    // Message key of the one-line description shown in the more list.
    std::optional<QString> description;
    // The QML component the shell instantiates for the page, keyed by `label` so the page
    // keeps its state when the list is rebuilt.
    QString builder;
    // The page's view stays alive while another page is shown.
    bool keep = true;
    std::optional<QString> path;
    std::vector<NavigationItemMode> modes{NavigationItemMode::mobile, NavigationItemMode::desktop};

    bool hasMode(NavigationItemMode mode) const;

    // `path` does not take part: nothing sets it.
    bool operator==(const NavigationItem &other) const;
    QString toString() const;
};
