#pragma once

#include "models/ip_info.h"
#include "models/record_string.h"

#include <QString>

#include <optional>

// The public-IP card: a check is running, its last result, or the message of a failure.
struct NetworkDetectionState {
    bool isLoading = false;
    std::optional<IpInfo> ipInfo;
    std::optional<QString> errorMessage;

    bool operator==(const NetworkDetectionState &) const = default;
    QString toString() const
    {
        return RecordString("NetworkDetectionState")
            .field("isLoading", isLoading)
            .field("ipInfo", ipInfo)
            .field("errorMessage", errorMessage)
            .str();
    }
};
