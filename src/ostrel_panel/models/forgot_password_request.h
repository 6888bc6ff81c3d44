#pragma once

#include <QString>

#include <nlohmann/json.hpp>

struct ForgotPasswordRequest {
    QString email;
    QString password;
    QString passwordConfirmation;
    QString emailCode;

    bool operator==(const ForgotPasswordRequest &) const = default;
    QString toString() const;
};

nlohmann::ordered_json toJson(const ForgotPasswordRequest &request);
