#pragma once

#include "models/ordered_map.h"
#include "models/ordered_set.h"
#include "models/override_data.h"
#include "models/record/record_header.h"
#include "models/subscription_info.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

// One profile's metadata; its configuration text lives in the encrypted profile file named
// after `id`. `isUpdating` is a runtime flag and never stored.
struct Profile {
    QString id;
    std::optional<QString> label;
    std::optional<QString> currentGroupName;
    QString url; // the subscription URL: holds credentials, never logged
    std::optional<QDateTime> lastUpdateDate;
    std::chrono::microseconds autoUpdateDuration = std::chrono::hours(24);
    std::optional<SubscriptionInfo> subscriptionInfo;
    bool autoUpdate = true;
    OrderedMap<QString> selectedMap; // group name to the selected proxy
    OrderedSet<QString> unfoldSet;   // groups unfolded in the list layout
    OverrideData overrideData;
    bool isUpdating = false;

    bool operator==(const Profile &) const = default;
    // The string form names whether a URL is set, never the URL itself.
    QString toString() const;
};

TAVRIX_RECORD_JSON(Profile);

// The first profile with that id.
const Profile *getProfile(const std::vector<Profile> &profiles, const QString &id);
