#include "models/rule.h"

#include "models/record_string.h"

QString Rule::toString() const
{
    return RecordString("Rule").field("id", id).field("value", value).str();
}

Json toJson(const Rule &rule)
{
    return JsonObjectWriter(2)
        .field("id", writeValue(rule.id))
        .field("value", writeValue(rule.value))
        .take();
}

template <> Rule fromJson<Rule>(const Json &json)
{
    requireObject(json);
    Rule r;
    r.id = readRequired<QString>(json, "id");
    r.value = readRequired<QString>(json, "value");
    return r;
}
