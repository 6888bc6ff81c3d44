#pragma once

#include "models/record/record_header.h"

#include <QString>

#include <cstdint>
#include <optional>

// Usage figures of a subscription, in bytes; `expire` as the source gives it (0: none).
struct SubscriptionInfo {
    std::int64_t upload = 0;
    std::int64_t download = 0;
    std::int64_t total = 0;
    std::int64_t expire = 0;

    bool operator==(const SubscriptionInfo &) const = default;
    QString toString() const;

    // What the providers sheet shows: used (upload + download, held at the ends of 64 bits:
    // the figures are what a server sent), " / ", and the total, or " / Unlimited" without a
    // total; empty when nothing is used of no total.
    QString usageText() const;

    // Reads the "subscription-userinfo" header ("upload=1; download=2; total=3; expire=4").
    // Never fails: a missing header, unknown keys and unreadable values give 0.
    static SubscriptionInfo formHString(const std::optional<QString> &header);
};

TAVRIX_RECORD_JSON(SubscriptionInfo);

// Reads the core's capitalised form {"Upload", "Download", "Total", "Expire"}; null gives
// nothing. A value of the wrong kind fails the read.
std::optional<SubscriptionInfo> subscriptionInfoFormCore(record::JsonValue json);
std::optional<SubscriptionInfo> subscriptionInfoFormCore(const Json &json);
