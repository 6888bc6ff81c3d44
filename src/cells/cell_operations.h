#pragma once

#include "cells/value_cell.h"
#include "models/app_setting_props.h"
#include "models/clash_config.h"
#include "models/fixed_list.h"
#include "models/profile.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class GlobalState;

// The operations some cells offer beyond assignment. Each ends in one assignment, so the
// write-back and the change rule of the cell apply.
namespace CellOperations {

// Assigns fn's result with minimizeOnExit on: the window always minimises on exit.
void updateAppSetting(ValueCell<AppSettingProps> &cell,
                      const std::function<AppSettingProps(const AppSettingProps &)> &fn);

// Assigns fn's result; nothing when fn gives nothing.
void updatePatchClashConfig(
    ValueCell<ClashConfig> &cell,
    const std::function<std::optional<ClashConfig>(const ClashConfig &)> &fn);

// The label `label` (or, without one, `id`) may take among `profiles`: while a profile with
// another id already has it, the next overwrite label is tried. The label passed in comes
// back when it is free, so a profile without a label keeps none.
std::optional<QString> uniqueProfileLabel(const std::vector<Profile> &profiles,
                                          const std::optional<QString> &label, const QString &id);

// Stores `profile` in place of the one with its id (or appends it) with a label no other
// profile has and the updating flag off.
void setProfile(ValueCell<std::vector<Profile>> &cell, Profile profile);

// Replaces the profile with `id` by fn applied to it; assigns a new list either way.
void updateProfile(ValueCell<std::vector<Profile>> &cell, const QString &id,
                   const std::function<Profile(const Profile &)> &fn);

// Appends to a bounded list: a new list over the same items, so the cell always hears it.
template <typename T> void append(ValueCell<FixedList<T>> &cell, T item)
{
    FixedList<T> next = cell.value().copyWith();
    next.add(std::move(item));
    cell.setValue(next);
}

// A new, empty list with its own store (logs and requests after a clear).
template <typename T> void replaceWithEmpty(ValueCell<FixedList<T>> &cell, int capacity)
{
    cell.setValue(FixedList<T>(capacity));
}

// Empties the shared store: every earlier value of the cell shows the empty list too.
template <typename T> void clearShared(ValueCell<FixedList<T>> &cell)
{
    FixedList<T> next = cell.value().copyWith();
    next.clear();
    cell.setValue(next);
}

inline void increment(ValueCell<int> &cell)
{
    cell.setValue(cell.value() + 1);
}

// Assigns the address and writes it into the runtime state again even when it is the same.
void setLocalIp(ValueCell<std::optional<QString>> &cell, GlobalState &state,
                const std::optional<QString> &ip);

} // namespace CellOperations
