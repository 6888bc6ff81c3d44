#pragma once

#include <QString>

#include <nlohmann/json.hpp>

struct LoginRequest {
    QString email;
    QString password;

    bool operator==(const LoginRequest &) const = default;
    QString toString() const;
};

nlohmann::ordered_json toJson(const LoginRequest &request);
