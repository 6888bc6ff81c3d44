/*
 * Finds the current profile by its id and stores the user's choices in it. currentProfile returns
 * a copy; the update methods edit that copy and hand it to setProfile, which writes it to the
 * profiles cell. Without a current profile they do nothing.
 */
#include "controller/profile_selection.h"

#include "cells/cell_operations.h"
#include "cells/config_cells.h"

#include <algorithm>

ProfileSelection::ProfileSelection(ConfigCells &config)
    : m_config(config)
{
}

std::optional<Profile> ProfileSelection::currentProfile() const
{
    const std::optional<QString> &id = m_config.currentProfileId()->value();
    if (!id)
        return std::nullopt;
    const std::vector<Profile> &profiles = m_config.profiles()->value();
    const auto found = std::ranges::find(profiles, *id, &Profile::id);
    // An id that matches no stored profile reads the same as no selection.
    if (found == profiles.end())
        return std::nullopt;
    return *found;
}

std::optional<QString> ProfileSelection::currentGroupName() const
{
    const std::optional<Profile> profile = currentProfile();
    // Empty both when there is no profile and when the profile has no group chosen.
    return profile ? profile->currentGroupName : std::nullopt;
}

void ProfileSelection::updateCurrentSelectedMap(const QString &groupName, const QString &proxyName)
{
    std::optional<Profile> profile = currentProfile();
    if (!profile)
        return;
    // Picking the proxy already selected for the group ends here, without a write to the cell.
    if (const QString *selected = profile->selectedMap.find(groupName);
        selected && *selected == proxyName)
        return;
    profile->selectedMap.insert(groupName, proxyName);
    setProfile(*profile);
}

void ProfileSelection::updateCurrentGroupName(const std::optional<QString> &groupName)
{
    std::optional<Profile> profile = currentProfile();
    if (!profile || profile->currentGroupName == groupName)
        return;
    profile->currentGroupName = groupName;
    setProfile(*profile);
}

void ProfileSelection::updateCurrentUnfoldSet(const OrderedSet<QString> &groups)
{
    std::optional<Profile> profile = currentProfile();
    if (!profile)
        return;
    // Replaces the whole set and writes without comparing it first.
    profile->unfoldSet = groups;
    setProfile(*profile);
}

void ProfileSelection::setProfile(const Profile &profile)
{
    CellOperations::setProfile(*m_config.profiles(), profile);
}
