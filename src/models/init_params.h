/*
 * Carries the home directory and version number handed to the core, starting empty and zero.
 */
#pragma once

#include "models/record/record_header.h"

#include <QString>

// Argument of the core's initialisation.
struct InitParams {
    QString homeDir;
    int version = 0;

    bool operator==(const InitParams &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(InitParams);
