#pragma once

#include "models/record/record_header.h"

#include <QString>

// One rule line of a profile's override rules, with its identifier.
struct Rule {
    QString id;
    QString value;

    bool operator==(const Rule &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(Rule);
