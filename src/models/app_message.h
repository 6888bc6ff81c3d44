#pragma once

#include "enum/enums.h"
#include "models/json_fields.h"

#include <QString>

// A message the core pushes without a request; what `data` holds depends on `type`.
struct AppMessage {
    AppMessageType type = AppMessageType::log;
    Json data;

    bool operator==(const AppMessage &) const = default;
    QString toString() const;
};

Json toJson(const AppMessage &message);
template <> AppMessage fromJson<AppMessage>(const Json &json);
