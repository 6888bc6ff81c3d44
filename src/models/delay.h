#pragma once

#include "models/record/record_header.h"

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

TAVRIX_RECORD_JSON(Delay);
