#include "models/group.h"

#include "enum/enum_extensions.h"
#include "models/record_string.h"

#include <algorithm>

Json toJson(const Group &group)
{
    return Json{{"type", writeValue(group.type)},       {"all", writeValue(group.all)},
                {"now", writeValue(group.now)},         {"hidden", writeValue(group.hidden)},
                {"testUrl", writeValue(group.testUrl)}, {"icon", writeValue(group.icon)},
                {"name", writeValue(group.name)}};
}

template <> Group fromJson<Group>(const Json &json)
{
    requireObject(json);
    Group group;
    group.type = readRequired<GroupType>(json, "type");
    group.all = readField<std::vector<Proxy>>(json, "all", {});
    group.now = readOptional<QString>(json, "now");
    group.hidden = readOptional<bool>(json, "hidden");
    group.testUrl = readOptional<QString>(json, "testUrl");
    group.icon = readField<QString>(json, "icon", {});
    group.name = readRequired<QString>(json, "name");
    return group;
}

QString Group::currentSelectedName(const QString &proposal) const
{
    const QString current = now.value_or(QString());
    if (isComputedSelected(type))
        return current.isEmpty() ? proposal : current;
    return proposal.isEmpty() ? current : proposal;
}

QString Group::toString() const
{
    return RecordString("Group")
        .field("type", type)
        .field("all", all)
        .field("now", now)
        .field("hidden", hidden)
        .field("testUrl", testUrl)
        .field("icon", icon)
        .field("name", name)
        .str();
}

const Group *findGroup(const std::vector<Group> &groups, const QString &name)
{
    const auto it =
        std::find_if(groups.begin(), groups.end(), [&](const Group &g) { return g.name == name; });
    return it == groups.end() ? nullptr : &*it;
}
