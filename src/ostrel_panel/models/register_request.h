/*
 * Holds what a new account is registered with; AuthService::signUp() trims the e-mail and leaves
 * the other fields as given.
 */
#pragma once

#include "models/record/record_header.h"

#include <QString>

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

TAVRIX_RECORD_JSON(RegisterRequest);
