#pragma once

#include "models/ordered_set.h"
#include "models/profile.h"

#include <QString>

#include <optional>

class ConfigCells;

// What the current profile remembers of the proxies page: the proxy chosen in each group,
// the group shown as current in the tab layout and the groups unfolded in the list layout.
// Without a current profile nothing is stored.
class ProfileSelection {
public:
    // `config` must outlive this object.
    explicit ProfileSelection(ConfigCells &config);

    // Remembers `proxyName` as the choice of `groupName`; nothing when it already is.
    void updateCurrentSelectedMap(const QString &groupName, const QString &proxyName);
    void updateCurrentGroupName(const std::optional<QString> &groupName);
    void updateCurrentUnfoldSet(const OrderedSet<QString> &groups);
    // Stores a profile in place of the one with its id (or appends it).
    void setProfile(const Profile &profile);

    std::optional<Profile> currentProfile() const;
    std::optional<QString> currentGroupName() const;

private:
    ConfigCells &m_config;
};
