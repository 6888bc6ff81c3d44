#pragma once

#include "models/json_fields.h"

#include <QString>

// Argument of the core's initialisation.
struct InitParams {
    QString homeDir;
    int version = 0;

    bool operator==(const InitParams &) const = default;
    QString toString() const;
};

Json toJson(const InitParams &params);
