/*
 * Holds what a password reset sends: the address, the new password twice and the e-mailed code.
 */
#pragma once

#include "models/record/record_header.h"

#include <QString>

struct ForgotPasswordRequest {
    QString email;
    QString password;
    QString passwordConfirmation;
    QString emailCode;

    bool operator==(const ForgotPasswordRequest &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(ForgotPasswordRequest);
