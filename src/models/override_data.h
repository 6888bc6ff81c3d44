#pragma once

#include "enum/enums.h"
#include "models/json_fields.h"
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

Json toJson(const OverrideRule &rule);
template <> OverrideRule fromJson<OverrideRule>(const Json &json);

struct OverrideData {
    bool enable = false;
    OverrideRule rule;

    bool operator==(const OverrideData &) const = default;
    QString toString() const;

    // The rule texts the override puts into the core configuration; empty when disabled.
    QStringList runningRule() const;
};

Json toJson(const OverrideData &data);
template <> OverrideData fromJson<OverrideData>(const Json &json);
