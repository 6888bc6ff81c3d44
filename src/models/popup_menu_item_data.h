#pragma once

#include "models/callback.h"

#include <QString>

#include <optional>

// One popup-menu entry; an entry without an action is shown disabled.
struct PopupMenuItemData {
    QString label;
    Callback<void()> onPressed;
    // Name of the Material icon, if any.
    std::optional<QString> icon;
};
