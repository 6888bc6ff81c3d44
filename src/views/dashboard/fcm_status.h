#pragma once

#include <QtGlobal>

#include <optional>

// What the push-service card shows: whether a connection to the service is open, and for how
// many whole minutes.
struct FcmStatus {
    std::optional<qint64> minutes;
    bool isActive = false;
    bool operator==(const FcmStatus &) const = default;
};
