#pragma once

#include "models/record/record_header.h"
#include "models/subscription_info.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A proxy or rule provider as the core reports it.
struct ExternalProvider {
    QString name;
    // "Proxy" or "Rule"
    QString type;
    std::optional<QString> path;
    int count = 0;
    std::optional<SubscriptionInfo> subscriptionInfo;
    // Set by the application while the provider's update runs.
    bool isUpdating = false;
    // How the provider is fetched; only "HTTP" providers can be updated.
    QString vehicleType;
    QDateTime updateAt;

    bool operator==(const ExternalProvider &) const = default;
    QString toString() const;
};

// Writes the subscription figures in their ordinary lower-case form, so a written provider
// does not read back with them. Reads the core's form, whose subscription figures have
// capitalised keys.
TAVRIX_RECORD_JSON(ExternalProvider);
