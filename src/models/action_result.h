#pragma once

#include "enum/enums.h"
#include "models/record/record_header.h"
#include "models/result.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// A reply of the core to an Action. (The implicit destructor is noexcept; clang-tidy counts
// the allocation inside the JSON value's destructor against it.)
struct ActionResult { // NOLINT(bugprone-exception-escape)
    ActionMethod method = ActionMethod::message;
    Json data;
    std::optional<QString> id;
    ResultType code = ResultType::success;

    // Success carries `data`; an error carries `data` as its message, which must be a text
    // (JsonTypeError otherwise).
    Result<Json> toResult() const;

    bool operator==(const ActionResult &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(ActionResult);
