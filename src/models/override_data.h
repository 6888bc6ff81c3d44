#pragma once

#include "enum/enums.h"
#include "models/record/record_header.h"
#include "models/rule.h"

#include <QString>
#include <QStringList>

#include <vector>

// A profile's own rules: either replacing the profile's rules or added in front of them.
struct OverrideRule {
    OverrideRuleType type = OverrideRuleType::added;
    std::vector<Rule> overrideRules;
    std::vector<Rule> addedRules;

    bool operator==(const OverrideRule &) const = default;
    QString toString() const;

    // The list that applies for `type`.
    const std::vector<Rule> &rules() const;
};

TAVRIX_RECORD_JSON(OverrideRule);

struct OverrideData {
    bool enable = false;
    OverrideRule rule;

    bool operator==(const OverrideData &) const = default;
    QString toString() const;

    // The rule texts the override puts into the core configuration; empty when disabled.
    QStringList runningRule() const;
};

TAVRIX_RECORD_JSON(OverrideData);
