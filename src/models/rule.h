#pragma once

#include "models/json_fields.h"

#include <QString>

// One rule line of a profile's override rules, with its identifier.
struct Rule {
    QString id;
    QString value;

    bool operator==(const Rule &) const = default;
    QString toString() const;
};

Json toJson(const Rule &rule);
template <> Rule fromJson<Rule>(const Json &json);
