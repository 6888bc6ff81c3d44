/*
 * Picks the rule list that is in force, lists its texts, and holds the JSON tables of both
 * records.
 */
#include "models/override_data.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

const std::vector<Rule> &OverrideRule::rules() const
{
    // A type other than override gives addedRules. The reference is valid only as long as this
    // object lives.
    return type == OverrideRuleType::override ? overrideRules : addedRules;
}

constexpr record::Field kOverrideRuleFields[] = {
    TAVRIX_FIELD(OverrideRule, type, "type"),
    TAVRIX_FIELD(OverrideRule, overrideRules, "overrideRules"),
    TAVRIX_FIELD(OverrideRule, addedRules, "addedRules"),
};
constexpr record::Table kOverrideRuleTable{"OverrideRule", kOverrideRuleFields};

TAVRIX_RECORD_DEFINE(OverrideRule, kOverrideRuleTable)

QStringList OverrideData::runningRule() const
{
    QStringList texts;
    if (!enable)
        return texts;
    // One list is walked, never both, and the texts keep that list's order.
    for (const auto &r : rule.rules())
        texts << r.value;
    return texts;
}

constexpr record::Field kOverrideDataFields[] = {
    TAVRIX_FIELD(OverrideData, enable, "enable"),
    TAVRIX_FIELD(OverrideData, rule, "rule"),
};
constexpr record::Table kOverrideDataTable{"OverrideData", kOverrideDataFields};

TAVRIX_RECORD_DEFINE(OverrideData, kOverrideDataTable)
