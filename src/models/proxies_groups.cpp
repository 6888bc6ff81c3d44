#include "models/proxies_groups.h"

#include "enum/enums.h"
#include "models/record/codec.h"

#include <QHash>
#include <QSet>

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string_view>
#include <unordered_map>

namespace {
using Index = std::unordered_map<std::string_view, const Json *>;

// The entries of the "all" list of `entry` that exist in the map, in order.
std::vector<const Json *> memberEntries(const Json &entry, const Index &index)
{
    std::vector<const Json *> members;
    const auto all = entry.find("all");
    if (all == entry.end() || all->is_null())
        return members;
    if (!all->is_array())
        record::typeError("List<dynamic>?", record::JsonValue(*all));
    members.reserve(all->size());
    for (const Json &name : *all) {
        if (!name.is_string())
            continue;
        const auto it = index.find(name.get_ref<const std::string &>());
        if (it != index.end())
            members.push_back(it->second);
    }
    return members;
}

bool isGroupEntry(const Json &entry)
{
    if (!entry.is_object())
        record::typeError("Map<String, dynamic>", record::JsonValue(entry));
    const auto type = entry.find("type");
    return type != entry.end() && type->is_string() &&
           enumTryFromStored<GroupType>(type->get_ref<const std::string &>()).has_value();
}

// Each proxy read once, however many groups list it, so the groups share its texts; the type
// words are shared across proxies too.
class MemberReader {
public:
    Proxy read(const Json *entry)
    {
        const auto known = m_proxies.find(entry);
        if (known != m_proxies.end())
            return known->second;
        Proxy proxy = record::readValue<Proxy>(record::JsonValue(*entry));
        proxy.type = *m_types.insert(proxy.type);
        return m_proxies.emplace(entry, std::move(proxy)).first->second;
    }

private:
    std::unordered_map<const Json *, Proxy> m_proxies;
    QSet<QString> m_types;
};

Group readGroup(const Json &entry, const Index &index, MemberReader &members)
{
    if (!entry.is_object())
        record::typeError("Map<String, dynamic>", record::JsonValue(entry));
    Json fields = Json::object();
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (it.key() != "all")
            fields[it.key()] = it.value();
    }
    Group group = fromJson<Group>(fields);
    const auto entries = memberEntries(entry, index);
    group.all.reserve(static_cast<qsizetype>(entries.size()));
    for (const Json *member : entries)
        group.all.push_back(members.read(member));
    return group;
}
} // namespace

std::vector<Group> groupsFromProxies(const Json &proxies)
{
    if (proxies.is_null() || proxies.empty())
        return {};
    if (!proxies.is_object())
        record::typeError("Map<String, dynamic>", record::JsonValue(proxies));

    Index index;
    index.reserve(proxies.size());
    for (auto it = proxies.begin(); it != proxies.end(); ++it)
        index.emplace(it.key(), &it.value());

    const auto global = index.find("GLOBAL");
    if (global == index.end())
        throw std::invalid_argument("The core reported no GLOBAL group");

    std::vector<const Json *> groupEntries{global->second};
    for (const Json *member : memberEntries(*global->second, index)) {
        if (isGroupEntry(*member))
            groupEntries.push_back(member);
    }

    MemberReader members;
    std::vector<Group> groups;
    groups.reserve(groupEntries.size());
    for (const Json *entry : groupEntries)
        groups.push_back(readGroup(*entry, index, members));
    return groups;
}

void shareUnchangedMembers(std::vector<Group> &loaded, const std::vector<Group> &held)
{
    // Looked up by name once each: a thousand groups searched one by one for each of a
    // thousand took milliseconds.
    QHash<QString, const Group *> heldByName;
    heldByName.reserve(static_cast<qsizetype>(held.size()));
    // From the back, so that the first group of a name is the one kept, as a search finds it.
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        heldByName.insert(it->name, &*it);
    for (Group &group : loaded) {
        const Group *before = heldByName.value(group.name);
        if (before && before->all == group.all)
            group.all = before->all;
    }
}
