#pragma once

#include "enum/enums.h"
#include "models/record/record_header.h"

#include <QString>

#include <nlohmann/json.hpp>

// A message the core pushes without a request; what `data` holds depends on `type`. (The
// implicit destructor is noexcept; clang-tidy counts the allocation inside the JSON value's
// destructor against it.)
struct AppMessage { // NOLINT(bugprone-exception-escape)
    AppMessageType type = AppMessageType::log;
    Json data;

    bool operator==(const AppMessage &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(AppMessage);
