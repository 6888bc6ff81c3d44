#pragma once

#include "models/profile.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <vector>

// The one profile fed from the provider panel's subscription, under a fixed id so that
// repeated imports update the same profile.
inline const QString kPanelSubscriptionProfileId = QStringLiteral("panel_subscription");

bool isPanelSubscriptionProfile(const Profile &profile);
// A panel profile made for the first time: auto-update every 24 hours, everything else empty.
Profile newPanelSubscriptionProfile();

class PanelSubscriptionImport {
public:
    struct Seams {
        // The panel's current subscription URL (nothing when the user has none).
        std::function<QCoro::Task<std::optional<QString>>()> subscribeUrl;
        // The profile update (ProfileOperations::update in the application).
        std::function<QCoro::Task<Profile>(Profile)> updateProfile;
        // The configuration's current profile list.
        std::function<std::vector<Profile>()> profiles;
        // Stores the profile in the list, makes it current and applies it.
        std::function<QCoro::Task<>(Profile)> addProfileAndApply;
    };

    explicit PanelSubscriptionImport(Seams seams);

    // Downloads and stores the panel subscription into the given panel profile, or into a
    // new one. Throws std::runtime_error "暂无订阅链接" when the panel has no subscription URL;
    // other failures pass through.
    QCoro::Task<Profile> fetchPanelSubscriptionProfile(std::optional<Profile> existing);
    // Fetches, stores and applies the panel profile; false on any failure. Never throws.
    QCoro::Task<bool> importSubscriptionFromPanel();

private:
    Seams m_seams;
};
