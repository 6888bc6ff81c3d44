#pragma once

#include "models/profile.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CancelToken;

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
        // The profile update (ProfileOperations::update in the application); cancelling the
        // token (may be null) stops its download.
        std::function<QCoro::Task<Profile>(Profile, std::shared_ptr<CancelToken>)> updateProfile;
        // The configuration's current profile list.
        std::function<std::vector<Profile>()> profiles;
        // Stores the profile in the list, makes it current and applies it.
        std::function<QCoro::Task<>(Profile)> addProfileAndApply;
    };

    explicit PanelSubscriptionImport(Seams seams);

    // How an import ended: imported, cancelled, or failed for the reason given (a text for
    // the user: the panel's or the download's own words).
    struct Outcome {
        bool imported = false;
        bool cancelled = false;
        QString failure;
    };

    // Downloads and stores the panel subscription into the given panel profile, or into a
    // new one. Throws std::runtime_error "暂无订阅链接" when the panel has no subscription URL;
    // other failures pass through.
    QCoro::Task<Profile> fetchPanelSubscriptionProfile(std::optional<Profile> existing,
                                                       std::shared_ptr<CancelToken> cancel = {});
    // Fetches, stores and applies the panel profile; never throws. Cancelling `cancel` (may
    // be null) stops the download, and the profile stays as it was.
    QCoro::Task<Outcome> importSubscription(std::shared_ptr<CancelToken> cancel = {});
    // The same; false on any failure.
    QCoro::Task<bool> importSubscriptionFromPanel();

private:
    Seams m_seams;
};
