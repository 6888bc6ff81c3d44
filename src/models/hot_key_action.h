#pragma once

#include "enum/enums.h"
#include "models/ordered_set.h"
#include "models/record/record_header.h"

#include <QString>

#include <optional>

// One global hotkey binding: the operation, the physical key (USB HID usage code; absent:
// no key bound) and the modifiers held with it.
struct HotKeyAction {
    HotAction action = HotAction::start;
    std::optional<int> key;
    OrderedSet<KeyboardModifier> modifiers;

    bool operator==(const HotKeyAction &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(HotKeyAction);
