/*
 * Holds the address and password that a login sends, with its JSON functions declared through the
 * record macro.
 */
#pragma once

#include "models/record/record_header.h"

#include <QString>

struct LoginRequest {
    QString email;
    QString password;

    bool operator==(const LoginRequest &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(LoginRequest);
