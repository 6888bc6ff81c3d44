#pragma once

#include "models/json_fields.h"

#include <QString>

#include <optional>

// One member of a proxy group; `type` is the core's own type word.
struct Proxy {
    QString name;
    QString type;
    std::optional<QString> now;

    bool operator==(const Proxy &) const = default;
    QString toString() const;
};

Json toJson(const Proxy &proxy);
template <> Proxy fromJson<Proxy>(const Json &json);
