#pragma once

#include "models/json_fields.h"

#include <QString>

#include <optional>

// The result of one delay test: milliseconds, absent when none was reported, -1 when the
// test got no answer in time.
struct Delay {
    QString name;
    QString url;
    std::optional<int> value;

    bool operator==(const Delay &) const = default;
    QString toString() const;
};

Json toJson(const Delay &delay);
template <> Delay fromJson<Delay>(const Json &json);
