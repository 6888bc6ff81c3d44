/*
 * Gives proxy groups their JSON keys, decides which member counts as selected and finds a group by
 * name.
 */
#include "models/group.h"

#include "enum/enum_extensions.h"
#include "models/record/define.h"
#include "models/record_codecs.h"

#include <algorithm>

constexpr record::Field kGroupFields[] = {
    TAVRIX_FIELD(Group, type, "type", rules::Required),
    TAVRIX_FIELD(Group, all, "all"),
    TAVRIX_FIELD(Group, now, "now"),
    TAVRIX_FIELD(Group, hidden, "hidden"),
    TAVRIX_FIELD(Group, testUrl, "testUrl"),
    TAVRIX_FIELD(Group, icon, "icon"),
    TAVRIX_FIELD(Group, name, "name", rules::Required),
};
constexpr record::Table kGroupTable{"Group", kGroupFields};

TAVRIX_RECORD_DEFINE(Group, kGroupTable)

QString Group::currentSelectedName(const QString &proposal) const
{
    const QString current = now.value_or(QString());
    // For a computed type the core's choice wins: now "A" with proposal "B" gives "A", and the
    // proposal only fills an empty now.
    if (isComputedSelected(type))
        return current.isEmpty() ? proposal : current;
    // For other types the order is reversed: the same input gives "B".
    return proposal.isEmpty() ? current : proposal;
}

const Group *findGroup(const std::vector<Group> &groups, const QString &name)
{
    const auto it =
        std::find_if(groups.begin(), groups.end(), [&](const Group &g) { return g.name == name; });
    // The pointer refers into the caller's vector, so it dangles once that vector reallocates or
    // is destroyed.
    return it == groups.end() ? nullptr : &*it;
}
