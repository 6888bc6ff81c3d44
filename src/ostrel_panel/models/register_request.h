#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

struct RegisterRequest {
    QString email;
    QString password;
    QString passwordConfirmation;
    // Sent whenever present, an empty text included.
    std::optional<QString> inviteCode;

    bool operator==(const RegisterRequest &) const = default;
    QString toString() const;
};

nlohmann::ordered_json toJson(const RegisterRequest &request);
