#pragma once

#include "models/ip_info.h"

#include <QString>

#include <optional>

// The outcome of a public-IP check: success with or without an address, or an error.
struct IpCheckResult {
    enum class Type { Success, Error };

    std::optional<IpInfo> data;
    Type type = Type::Success;
    QString message;

    static IpCheckResult success(std::optional<IpInfo> info)
    {
        return {std::move(info), Type::Success, {}};
    }
    static IpCheckResult error(QString message)
    {
        return {std::nullopt, Type::Error, std::move(message)};
    }

    bool isSuccess() const { return type == Type::Success; }
    bool operator==(const IpCheckResult &) const = default;
};
