/*
 * Ties a rule's two texts to their JSON keys; an object lacking either one fails to read.
 */
#include "models/rule.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

constexpr record::Field kRuleFields[] = {
    TAVRIX_FIELD(Rule, id, "id", rules::Required),
    TAVRIX_FIELD(Rule, value, "value", rules::Required),
};
constexpr record::Table kRuleTable{"Rule", kRuleFields};

TAVRIX_RECORD_DEFINE(Rule, kRuleTable)
