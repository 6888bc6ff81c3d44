#include "models/override_data.h"

#include "models/record_string.h"

QString OverrideRule::toString() const
{
    return RecordString("OverrideRule")
        .field("type", type)
        .field("overrideRules", overrideRules)
        .field("addedRules", addedRules)
        .str();
}

const std::vector<Rule> &OverrideRule::rules() const
{
    return type == OverrideRuleType::override ? overrideRules : addedRules;
}

Json toJson(const OverrideRule &rule)
{
    return JsonObjectWriter(3)
        .field("type", writeValue(rule.type))
        .field("overrideRules", writeValue(rule.overrideRules))
        .field("addedRules", writeValue(rule.addedRules))
        .take();
}

template <> OverrideRule fromJson<OverrideRule>(const Json &json)
{
    requireObject(json);
    OverrideRule r;
    r.type = readField(json, "type", OverrideRuleType::added);
    r.overrideRules = readField<std::vector<Rule>>(json, "overrideRules", {});
    r.addedRules = readField<std::vector<Rule>>(json, "addedRules", {});
    return r;
}

QString OverrideData::toString() const
{
    return RecordString("OverrideData").field("enable", enable).field("rule", rule).str();
}

QStringList OverrideData::runningRule() const
{
    QStringList texts;
    if (!enable)
        return texts;
    for (const auto &r : rule.rules())
        texts << r.value;
    return texts;
}

Json toJson(const OverrideData &data)
{
    return JsonObjectWriter(2).field("enable", data.enable).field("rule", toJson(data.rule)).take();
}

template <> OverrideData fromJson<OverrideData>(const Json &json)
{
    requireObject(json);
    OverrideData d;
    d.enable = readField(json, "enable", false);
    d.rule = readField(json, "rule", OverrideRule{});
    return d;
}
