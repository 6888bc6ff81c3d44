/*
 * Changes cells by computing a whole new value from the current one and assigning it once, so
 * watchers hear only of the finished result. Storing a profile also settles its label against the
 * others first.
 */
#include "cells/cell_operations.h"

#include "common/base/naming.h"
#include "state/state.h"

#include <algorithm>

namespace CellOperations {

void updateAppSetting(ValueCell<AppSettingProps> &cell,
                      const std::function<AppSettingProps(const AppSettingProps &)> &fn)
{
    AppSettingProps next = fn(cell.value());
    next.minimizeOnExit = true;
    cell.setValue(next);
}

void updatePatchClashConfig(
    ValueCell<ClashConfig> &cell,
    const std::function<std::optional<ClashConfig>(const ClashConfig &)> &fn)
{
    if (std::optional<ClashConfig> next = fn(cell.value()))
        cell.setValue(*next);
}

std::optional<QString> uniqueProfileLabel(const std::vector<Profile> &profiles,
                                          const std::optional<QString> &label, const QString &id)
{
    // With two profiles, up to three labels are tried, one more than two profiles can hold.
    std::optional<QString> current = label;
    // Each round takes a label that a profile holds, so the rounds are bounded.
    for (std::size_t round = 0; round <= profiles.size(); ++round) {
        const QString candidate = current.value_or(id);
        // The profile's own id is left out, so storing it again under its present label is no
        // clash.
        const bool taken = std::ranges::any_of(
            profiles, [&](const Profile &p) { return p.id != id && p.label == candidate; });
        if (!taken)
            return current;
        current = Naming::getOverwriteLabel(candidate);
    }
    return current;
}

void setProfile(ValueCell<std::vector<Profile>> &cell, Profile profile)
{
    std::vector<Profile> next = cell.value();
    profile.label = uniqueProfileLabel(next, profile.label, profile.id);
    profile.isUpdating = false;
    const auto found = std::ranges::find(next, profile.id, &Profile::id);
    if (found != next.end())
        *found = std::move(profile);
    else
        next.push_back(std::move(profile));
    // A vector counts as unchanged only at the same address, so this separate copy is announced
    // even when its contents are equal.
    cell.setValue(next);
}

void updateProfile(ValueCell<std::vector<Profile>> &cell, const QString &id,
                   const std::function<Profile(const Profile &)> &fn)
{
    std::vector<Profile> next = cell.value();
    const auto found = std::ranges::find(next, id, &Profile::id);
    if (found != next.end())
        *found = fn(*found);
    // An unknown id leaves the copy unaltered, yet it is still assigned and announced.
    cell.setValue(next);
}

void setLocalIp(ValueCell<std::optional<QString>> &cell, GlobalState &state,
                const std::optional<QString> &ip)
{
    cell.setValue(ip);
    // setValue() returns before its write-back when the value is the same, so the field is written
    // here directly.
    state.setField(&AppState::localIp, cell.value());
}

} // namespace CellOperations
