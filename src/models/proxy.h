#pragma once

#include "models/record/record_header.h"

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

TAVRIX_RECORD_JSON(Proxy);
