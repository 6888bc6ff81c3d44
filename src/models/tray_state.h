/*
 * Gathers the values behind the tray menu into one comparable snapshot. Equality decides whether
 * two snapshots differ, and toString writes the same members out as text.
 */
#pragma once

#include "enum/enums.h"
#include "models/group.h"
#include "models/ordered_map.h"
#include "models/record_string.h"

#include <QString>

#include <optional>
#include <vector>

// Everything the tray menu shows; the tray is rebuilt when this changes.
struct TrayState {
    Mode mode = Mode::rule;
    int port = 0;
    bool autoLaunch = false;
    bool systemProxy = false;
    bool tunEnable = false;
    bool isStart = false;
    // Unset and an empty string are different values here and compare unequal.
    std::optional<QString> locale;
    Brightness brightness = Brightness::light;
    std::vector<Group> groups;
    OrderedMap<QString> selectedMap;
    bool wakelockEnabled = false;

    // The defaulted comparison takes in a new member by itself, but needs its type to be
    // comparable. The field list in toString has to be extended by hand.
    bool operator==(const TrayState &) const = default;
    QString toString() const
    {
        return RecordString("TrayState")
            .field("mode", mode)
            .field("port", port)
            .field("autoLaunch", autoLaunch)
            .field("systemProxy", systemProxy)
            .field("tunEnable", tunEnable)
            .field("isStart", isStart)
            .field("locale", locale)
            .field("brightness", brightness)
            .field("groups", groups)
            .field("selectedMap", selectedMap)
            .field("wakelockEnabled", wakelockEnabled)
            .str();
    }
};
