/*
 * Turns a configuration and its selected providers into the proxies and groups the core answers
 * about, and holds each group's current choice. load() builds it all: it gathers the proxies,
 * collects the groups' sources, has buildGroup() draw and filter their members, then fills the
 * name indexes and the answer's layout. Those tables hold places in m_proxies and m_groups, so the
 * two lists must not be reordered without rebuilding them. Later, select() moves a manual group,
 * while recordDelay() and keepDelaysOf() move automatic ones through choose(). The answer, the
 * selections and the chain read the resulting `now`.
 */
#include "proxy_registry.h"

#include "group_kinds.h"
#include "json_text.h"
#include "load_context.h"
#include "models/record/json_string.h"
#include "name_filter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <unordered_set>

namespace pelmo {
namespace {

// A type missing from the table only gets its first letter raised, so "snell" gives "Snell"; an
// empty type stays empty.
std::string coreProxyType(const std::string &configType)
{
    static const std::unordered_map<std::string, std::string> names{
        {"ss", "Shadowsocks"},    {"ssr", "ShadowsocksR"}, {"vmess", "Vmess"},
        {"vless", "Vless"},       {"trojan", "Trojan"},    {"hysteria2", "Hysteria2"},
        {"hysteria", "Hysteria"}, {"tuic", "Tuic"},        {"anytls", "AnyTLS"},
        {"http", "Http"},         {"socks5", "Socks5"},    {"wireguard", "WireGuard"},
        {"direct", "Direct"},     {"reject", "Reject"}};
    if (auto it = names.find(configType); it != names.end())
        return it->second;
    std::string out = configType;
    if (!out.empty())
        out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

// An unknown group type is treated as the first kind in kGroupKinds.
std::string coreGroupType(const std::string &configType)
{
    const GroupKind *kind = groupKindOf(configType);
    return std::string(kind ? kind->coreType : kGroupKinds.front().coreType);
}

// The outbounds every configuration has, with their types.
const std::pair<std::string, std::string> kBuiltIns[] = {{"DIRECT", "Direct"},
                                                         {"REJECT", "Reject"},
                                                         {"REJECT-DROP", "RejectDrop"},
                                                         {"PASS", "Pass"},
                                                         {"COMPATIBLE", "Compatible"}};

ProxyRegistry::Proxy proxyOf(const Json &entry)
{
    ProxyRegistry::Proxy proxy;
    proxy.name = entry.value("name", std::string());
    proxy.type = coreProxyType(entry.value("type", std::string()));
    proxy.server = entry.value("server", std::string());
    // A port written as a string is not converted; the field keeps its default.
    if (entry.contains("port") && entry["port"].is_number())
        proxy.port = entry["port"].get<int>();
    return proxy;
}

// Relies on each entry having a string "name", which selectProviderProxies() writes into the ones
// it keeps. The pointers lead into the provider's JSON, so the provider must outlive the source.
NameSource providerSource(const ProxyProvider &provider)
{
    NameSource source;
    source.names.reserve(provider.proxies.size());
    for (const auto &proxy : provider.proxies)
        source.names.push_back(&proxy["name"].get_ref<const std::string &>());
    return source;
}

// The profile's own proxies, in name order.
NameSource ownSource(const Json &config)
{
    NameSource source;
    for (const auto &proxy : listOf(config, "proxies")) {
        // For an entry that is not an object, end() stands for "no name", so one test below covers
        // both cases.
        const auto name = proxy.is_object() ? proxy.find("name") : proxy.end();
        if (name != proxy.end() && name->is_string())
            source.names.push_back(&name->get_ref<const std::string &>());
    }
    std::ranges::sort(source.names,
                      [](const std::string *a, const std::string *b) { return *a < *b; });
    return source;
}

} // namespace

// Where a group of the configuration draws its members from, and what it filters them with.
struct ProxyRegistry::GroupSources {
    // Points into the configuration, which must stay in place until the group is built.
    const Json *entry = nullptr;
    std::string name;
    // In the order written, with repeats still in; buildGroup() drops those.
    std::vector<std::string> listed;
    bool hasSource = false; // it names any member or source at all
    bool includeOwn = false;
    bool allProviders = false;          // every provider, by name
    std::vector<std::size_t> providers; // otherwise: places in the provider list, as used
    // Both pattern texts are held unsplit; buildGroup() splits them into views, so this object
    // must outlive that call.
    std::string filter;
    std::string exclude;
};

// What building the groups of one load shares.
struct ProxyRegistry::Build {
    // The references tie a Build to the load() call that makes it; it must not be kept longer.
    SourceDecisions &decisions;
    LoadContext &job;
    const std::vector<const ProxyProvider *> &providers;
    // In the same order as `providers`: one place serves for both lists.
    std::vector<NameSource> providerSources;
    std::vector<std::size_t> byName; // places of the providers in name order
    NameSource own;
    // The type of every name a group may list, for "exclude-type" and to know the proxy an
    // "empty-fallback" names (only gathered when a group has one of them: a large profile
    // lists a hundred thousand names).
    std::unordered_map<std::string, std::string> types;
    // The members of the groups built so far.
    MemberCount members;

    // Asked between additions, so that a configuration with huge groups stops growing early
    // instead of being measured at the end.
    bool withinBounds() const { return members.withinBounds(); }
};

std::vector<ProxyRegistry::GroupSources>
ProxyRegistry::sourcesOf(const Json &config, const std::vector<std::string> &providerNames)
{
    // The keys are views into `providerNames`, which outlives this map.
    std::unordered_map<std::string_view, std::size_t> places;
    places.reserve(providerNames.size());
    for (std::size_t i = 0; i < providerNames.size(); ++i)
        places.emplace(providerNames[i], i);
    std::vector<GroupSources> out;
    for (const auto &entry : listOf(config, "proxy-groups")) {
        if (!entry.is_object())
            continue;
        GroupSources group;
        group.entry = &entry;
        group.name = entry.value("name", std::string());
        group.filter = textOf(entry, "filter");
        group.exclude = textOf(entry, "exclude-filter");
        group.includeOwn = flagOf(entry, "include-all") || flagOf(entry, "include-all-proxies");
        group.allProviders = flagOf(entry, "include-all") || flagOf(entry, "include-all-providers");
        group.hasSource = group.includeOwn || group.allProviders;
        for (const auto &member : listOf(entry, "proxies")) {
            if (member.is_string())
                group.listed.push_back(member.get<std::string>());
            // Set for an entry that is not a string too: the group did name something, so if it
            // ends up empty it gets COMPATIBLE rather than DIRECT.
            group.hasSource = true;
        }
        std::unordered_set<std::size_t> used;
        for (const auto &name : listOf(entry, "use")) {
            group.hasSource = true;
            // Taking every provider replaces the group's own "use".
            if (group.allProviders || !name.is_string())
                continue;
            // Unknown providers are passed over and a repeated one counts once, at its first
            // place: "use" of b, a, b gives b, a.
            const auto found = places.find(name.get_ref<const std::string &>());
            if (found != places.end() && used.insert(found->second).second)
                group.providers.push_back(found->second);
        }
        out.push_back(std::move(group));
    }
    return out;
}

namespace {

// Writes a group's or proxy's fixed text of the getProxies answer.
std::string jsonString(std::string_view text)
{
    std::string out;
    record::appendJsonString(out, text);
    return out;
}

} // namespace

// Returns an empty text on success, else why the configuration is refused. `names` and `providers`
// must be in the same order, since one place is used for both.
std::string ProxyRegistry::load(const Json &config, const std::vector<std::string> &names,
                                const std::vector<const ProxyProvider *> &providers,
                                SourceDecisions &decisions, LoadContext &job)
{
    m_proxies.clear();
    m_groups.clear();
    // Delays do not survive a load by themselves; keepDelaysOf() brings them over from another
    // registry afterwards.
    m_delays.clear();
    for (const auto &entry : listOf(config, "proxies")) {
        if (entry.is_object())
            m_proxies.push_back(proxyOf(entry));
    }
    // Own proxies come first in m_proxies, so this count is also the place where the providers'
    // proxies begin.
    m_ownProxies = m_proxies.size();
    Build build{decisions, job, providers, {}, {}, ownSource(config), {}};
    build.providerSources.reserve(providers.size());
    for (const ProxyProvider *provider : providers) {
        for (const auto &entry : provider->proxies)
            m_proxies.push_back(proxyOf(entry));
        // Added for a provider without proxies as well, or the later places would no longer match
        // `providers`.
        build.providerSources.push_back(providerSource(*provider));
    }
    build.byName.resize(names.size());
    // Places are sorted, not the names themselves: names b, a give 1, 0. The provider lists keep
    // their order and "include-all" can still go by name.
    for (std::size_t i = 0; i < names.size(); ++i)
        build.byName[i] = i;
    std::ranges::sort(build.byName,
                      [&names](std::size_t a, std::size_t b) { return names[a] < names[b]; });

    const auto &groupEntries = listOf(config, "proxy-groups");
    // True when at least one group has a non-empty string under `key`; a value of another type
    // does not count.
    const auto writes = [&groupEntries](const char *key) {
        return std::ranges::any_of(groupEntries, [key](const Json &entry) {
            const auto found = entry.is_object() ? entry.find(key) : entry.end();
            return found != entry.end() && found->is_string() &&
                   !found->get_ref<const std::string &>().empty();
        });
    };
    if (writes("exclude-type") || writes("empty-fallback")) {
        // emplace() keeps the first type given for a name, so a built-in wins over a group and a
        // group over a proxy.
        auto &types = build.types;
        types.reserve(m_proxies.size() + groupEntries.size() + std::size(kBuiltIns));
        for (const auto &[name, type] : kBuiltIns)
            types.emplace(name, type);
        for (const auto &entry : groupEntries) {
            if (entry.is_object())
                types.emplace(entry.value("name", std::string()),
                              coreGroupType(entry.value("type", std::string())));
        }
        for (const auto &proxy : m_proxies)
            types.emplace(proxy.name, proxy.type);
    }

    // GLOBAL lists the built-ins, the profile's own proxies and its groups, in that order. A
    // profile may write a GLOBAL group of its own (to order or narrow that list); it stands in
    // place of the built one.
    const std::vector<GroupSources> groups = sourcesOf(config, names);
    // Of the built-ins the list starts with DIRECT and REJECT, and DIRECT is chosen at first.
    Group global{"GLOBAL", "Selector", {"DIRECT", "REJECT"}, "DIRECT", {}, {}, {}};
    // Stops at the profile's own proxies; those of providers are not listed in the built GLOBAL.
    for (std::size_t i = 0; i < m_ownProxies; ++i)
        global.members.push_back(m_proxies[i].name);
    std::optional<Group> ownGlobal;
    // Groups are built in the profile's order, because their patterns draw on the job's allowance
    // as they run.
    for (std::size_t place = 0; place < groups.size() && build.withinBounds(); ++place) {
        Group group = buildGroup(groups[place], build);
        if (group.name == "GLOBAL") {
            // Held back so that it does not list itself; if several groups bear the name, the last
            // one stands.
            ownGlobal = std::move(group);
            continue;
        }
        global.members.push_back(group.name);
        m_groups.push_back(std::move(group));
    }
    // Whichever GLOBAL it is, it goes last, which is why back() is the one counted next.
    m_groups.push_back(ownGlobal ? std::move(*ownGlobal) : std::move(global));
    for (const std::string &member : m_groups.back().members)
        build.members.add(member.size());
    // The loops stop early once a bound is passed, so the groups may be incomplete. They are
    // dropped and the reason returned rather than served in part.
    if (!build.withinBounds()) {
        m_groups.clear();
        return membersPastBounds();
    }

    m_proxyPlaces.clear();
    m_proxyPlaces.reserve(m_proxies.size());
    // The first of equal names wins, so a profile's own proxy is found ahead of a provider's proxy
    // with that name.
    for (std::size_t i = 0; i < m_proxies.size(); ++i)
        m_proxyPlaces.emplace(m_proxies[i].name, i);
    m_groupPlaces.clear();
    for (std::size_t i = 0; i < m_groups.size(); ++i)
        m_groupPlaces.emplace(m_groups[i].name, i);
    // Runs only now because it records places in m_groups, which must be in its final order.
    indexChoices();

    // The answer's layout: entries are in the order built-ins, proxies, groups.
    m_answer = ProxiesAnswer();
    using Entry = ProxiesAnswer::Entry;
    for (std::size_t i = 0; i < std::size(kBuiltIns); ++i)
        m_answer.put(kBuiltIns[i].first, {Entry::Kind::builtIn, std::uint32_t(i)});
    // The stored number is the place in m_proxies, which proxiesAnswer() uses to fetch the name
    // and type when it writes the entry.
    for (std::size_t i = 0; i < m_proxies.size(); ++i)
        m_answer.put(m_proxies[i].name, {Entry::Kind::proxy, std::uint32_t(i)});
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        const Group &group = m_groups[i];
        // For a selector G with members a and b, the head is
        // "G":{"name":"G","type":"Selector","all":["a","b"],"now": and the chosen member is
        // written right after it at each answer.
        std::string head = jsonString(group.name) + R"(:{"name":)" + jsonString(group.name) +
                           R"(,"type":)" + jsonString(group.type) + R"(,"all":[)";
        for (std::size_t m = 0; m < group.members.size(); ++m) {
            if (m > 0)
                head += ',';
            record::appendJsonString(head, group.members[m]);
        }
        head += R"(],"now":)";
        // Like a real core, every group reports whether it is hidden.
        std::string tail = R"(,"hidden":)";
        tail += group.hidden.value_or(false) ? "true" : "false";
        if (group.icon)
            tail += R"(,"icon":)" + jsonString(*group.icon);
        if (group.testUrl)
            tail += R"(,"testUrl":)" + jsonString(*group.testUrl);
        tail += '}';
        m_answer.putGroup(group.name, std::uint32_t(i), std::move(head), std::move(tail));
    }
    m_answer.finish();
    return {};
}

// Members gather in a fixed order: the listed ones, the profile's own proxies, then the
// providers'. Exclusion follows, then the fallback for an empty group, and last the starting
// choice. Once the bounds are passed the gathering stops, and load() refuses the result.
ProxyRegistry::Group ProxyRegistry::buildGroup(const GroupSources &sources, Build &build) const
{
    const Json &entry = *sources.entry;
    Group group;
    group.name = sources.name;
    group.type = coreGroupType(entry.value("type", std::string()));
    bool affected = false;
    // What a pattern decided over a source; a decision past a limit is reported for the group.
    const auto decide = [&](std::string_view pattern,
                            const NameSource &source) -> const SourceDecision & {
        // Goes through the shared decisions, so a pattern that several groups run over one source
        // can be answered from what was decided before.
        const SourceDecision &decision = build.decisions.decide(pattern, source, build.job);
        if (decision.pastLimit) {
            affected = true;
            build.job.report.pastLimit(std::string(pattern), "group " + group.name);
        }
        return decision;
    };

    // Each member with the source it came from and its place there, for the exclusion.
    struct Member {
        const std::string *name;
        const NameSource *source;
        std::size_t index;
    };
    std::vector<Member> members;
    std::unordered_set<std::string_view> seen;
    const auto add = [&](const NameSource &source, std::size_t index) {
        const std::string *name = source.names[index];
        // The first appearance wins. A proxy both listed and given by a provider keeps its listed
        // place, and the exclusion later judges it under the listed source.
        if (!seen.insert(*name).second)
            return;
        members.push_back({name, &source, index});
        // Counted as it is added, which is what lets withinBounds() stop the loops around it.
        build.members.add(name->size());
    };
    // Wraps the listed names as a source so that the exclusion can treat them like the others. The
    // group's "filter" is not applied to them.
    NameSource listed;
    listed.names.reserve(sources.listed.size());
    for (const auto &name : sources.listed)
        listed.names.push_back(&name);
    for (std::size_t i = 0; i < listed.names.size() && build.withinBounds(); ++i)
        add(listed, i);
    const std::vector<std::string_view> filter = filterParts(sources.filter);
    if (sources.includeOwn && build.withinBounds()) {
        const NameSource &own = build.own;
        // One mark per own proxy: without a filter all are taken, otherwise those that at least
        // one pattern matches. The members then follow the source's order, whichever pattern took
        // them.
        std::vector<char> taken(own.names.size(), filter.empty() ? 1 : 0);
        for (const auto part : filter)
            decide(part, own).forEachMatched([&taken](std::size_t i) { taken[i] = 1; });
        for (std::size_t i = 0; i < taken.size() && build.withinBounds(); ++i) {
            if (taken[i])
                add(own, i);
        }
    }
    const auto fromProvider = [&](std::size_t provider) {
        const NameSource &source = build.providerSources[provider];
        // The group may lack proxies that the provider lost to a limit, so it is reported even if
        // its own patterns were all decided.
        if (build.providers[provider]->pastLimit)
            affected = true;
        if (filter.empty()) {
            for (std::size_t i = 0; i < source.names.size() && build.withinBounds(); ++i)
                add(source, i);
            return;
        }
        // Pattern by pattern: the proxies the first pattern takes come first.
        for (const auto part : filter) {
            // Order differs from the own proxies above. If the first pattern matches place 2 and
            // the second place 0, the members come as 2, 0, where own proxies would come as 0, 2.
            // A name both match is added once.
            decide(part, source).forEachMatched([&](std::size_t i) {
                if (build.withinBounds())
                    add(source, i);
            });
        }
    };
    // Name order when all providers are taken, the order of "use" otherwise.
    const std::vector<std::size_t> &used = sources.allProviders ? build.byName : sources.providers;
    for (const std::size_t provider : used) {
        if (!build.withinBounds())
            break;
        fromProvider(provider);
    }

    const std::string excludeType = textOf(entry, "exclude-type");
    const std::vector<std::string_view> exclude = filterParts(sources.exclude);
    if ((!exclude.empty() || !excludeType.empty()) && build.withinBounds()) {
        // Marks by place in `members`; nothing is removed until all patterns and types have been
        // tried, so the places in `bySource` stay right.
        std::vector<char> out(members.size(), 0);
        // The members of each source, with their places there, in the order of the members.
        std::vector<const NameSource *> order;
        std::unordered_map<const NameSource *, std::vector<std::pair<std::size_t, std::size_t>>>
            bySource;
        for (std::size_t i = 0; i < members.size(); ++i) {
            auto &list = bySource[members[i].source];
            // An empty list means the source is met for the first time. `order` is needed because
            // the map's own order is unspecified, and the patterns should take the job's allowance
            // in the same order on each load.
            if (list.empty())
                order.push_back(members[i].source);
            list.emplace_back(i, members[i].index);
        }
        for (const auto part : exclude) {
            for (const NameSource *source : order) {
                // Decided over the whole source, not just this group's members, so the decision
                // does not depend on which of them the group took.
                const SourceDecision &decision = decide(part, *source);
                if (decision.matched.empty())
                    continue;
                for (const auto &[member, index] : bySource[source]) {
                    // Tested by the place in the source, marked by the place in the group.
                    if (decision.test(index))
                        out[member] = 1;
                }
            }
        }
        if (!excludeType.empty()) {
            for (std::size_t i = 0; i < members.size(); ++i) {
                // Types are looked up by name, in the map load() fills when a group writes
                // "exclude-type". A name without a known type stays in.
                const auto type = build.types.find(*members[i].name);
                if (type != build.types.end() && typeListed(excludeType, type->second))
                    out[i] = 1;
            }
        }
        // Packs the kept members in order: marks 0, 1, 0 leave places 0 and 2. The dropped one is
        // taken off the count, so it does not weigh on later groups.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (!out[i])
                members[kept++] = members[i];
            else
                build.members.remove(members[i].name->size());
        }
        members.resize(kept);
    }
    // Reported once for the group, however many of its patterns or providers went past a limit.
    if (affected)
        build.job.report.groupAffected(group.name);
    group.members.reserve(members.size());
    for (const Member &member : members)
        group.members.push_back(*member.name);
    // A group with nothing left holds the proxy its "empty-fallback" names, else COMPATIBLE,
    // as a real core's does; one that names no member at all keeps the connection direct.
    if (group.members.empty()) {
        const std::string fallback = textOf(entry, "empty-fallback");
        // The fallback has to be a known built-in, group or proxy, and not the group itself, which
        // would then choose itself.
        if (!fallback.empty() && fallback != group.name && build.types.contains(fallback))
            group.members.push_back(fallback);
        else
            group.members.push_back(sources.hasSource ? "COMPATIBLE" : "DIRECT");
        build.members.add(group.members.back().size());
    }
    // A selector starts on the member its "default-selected" names, else on its first.
    const std::string chosen = group.type == "Selector" ? textOf(entry, "default-selected") : "";
    // A "default-selected" that is not among the members is ignored: with members a, b, "b" starts
    // on b and "c" on a. The step above filled an empty list, so front() has a member to give.
    group.now = !chosen.empty() && std::ranges::find(group.members, chosen) != group.members.end()
                    ? chosen
                    : group.members.front();
    // Left unset when absent or not a boolean; the answer then says false.
    if (entry.contains("hidden") && entry["hidden"].is_boolean())
        group.hidden = entry["hidden"].get<bool>();
    if (entry.contains("icon") && entry["icon"].is_string())
        group.icon = entry["icon"].get<std::string>();
    if (entry.contains("url") && entry["url"].is_string())
        group.testUrl = entry["url"].get<std::string>();
    return group;
}

std::string ProxyRegistry::proxiesAnswer() const
{
    using Entry = ProxiesAnswer::Entry;
    // Writes the entries whose text the layout does not hold. The entry's number is a place in
    // kBuiltIns or in m_proxies, depending on its kind.
    const auto write = [this](std::string &out, const Entry &entry) {
        const bool builtIn = entry.kind == Entry::Kind::builtIn;
        const std::string &name =
            builtIn ? kBuiltIns[entry.index].first : m_proxies[entry.index].name;
        const std::string &type =
            builtIn ? kBuiltIns[entry.index].second : m_proxies[entry.index].type;
        record::appendJsonString(out, name);
        out += R"(:{"name":)";
        record::appendJsonString(out, name);
        out += R"(,"type":)";
        record::appendJsonString(out, type);
        out += R"(,"udp":true,"history":[)";
        // Zero stands for no recorded delay and gives an empty history; a delay of 120 gives
        // [{"delay":120}]. Built-ins are not looked up.
        if (const int delay = builtIn ? 0 : delayOf(name); delay > 0)
            out += R"({"delay":)" + std::to_string(delay) + '}';
        out += "]}";
    };
    // The return type is spelled out because the lambda would otherwise return a copy, and the
    // reference handed on would point at a string already gone.
    return m_answer.text(
        write, [this](std::size_t group) -> const std::string & { return m_groups[group].now; });
}

// Returns an empty text when the choice was made, else the reason it was not, with the group left
// as it was.
std::string ProxyRegistry::select(const std::string &groupName, const std::string &proxy)
{
    const auto place = m_groupPlaces.find(groupName);
    if (place == m_groupPlaces.end())
        return "group " + groupName + " not found";
    Group *it = &m_groups[place->second];
    // Automatic groups are refused here; their choice follows the delays through choose().
    if (it->type != "Selector")
        return "group " + groupName + " does not allow manual selection";
    // Keeps `now` a member of its group, which the answer and chainFrom() build on.
    if (std::find(it->members.begin(), it->members.end(), proxy) == it->members.end())
        return "proxy " + proxy + " not found in group " + groupName;
    it->now = proxy;
    return {};
}

Json ProxyRegistry::selections() const
{
    Json map = Json::object();
    // Appends to the object's underlying vector directly. The ordered map's own insertion first
    // searches the existing keys, which would grow costly with many groups.
    auto &entries = static_cast<Json::object_t::Container &>(map.get_ref<Json::object_t &>());
    for (const auto &group : m_groups) {
        if (group.type == "Selector")
            entries.emplace_back(group.name, group.now);
    }
    return map;
}

void ProxyRegistry::applySelections(const Json &selectedMap)
{
    if (!selectedMap.is_object())
        return;
    for (const auto &[group, proxy] : selectedMap.items()) {
        // The result of select() is dropped on purpose of the loop: a saved choice whose group or
        // proxy is gone leaves the group on its starting member, and the rest still apply.
        if (proxy.is_string())
            select(group, proxy.get<std::string>());
    }
}

int ProxyRegistry::delayOf(const std::string &name) const
{
    // Zero means no delay is known, which is unambiguous because recordDelay() does not store zero
    // or less.
    const auto found = m_delays.find(name);
    return found == m_delays.end() ? 0 : found->second;
}

// Links automatic groups and proxies both ways, so that a new delay touches only the groups
// listing that proxy. If group 3 is the first automatic one and holds a and b, choice 0 stands for
// it, a maps to (0, 0) and b to (0, 1).
void ProxyRegistry::indexChoices()
{
    m_choices.clear();
    m_chosenFrom.clear();
    for (std::size_t g = 0; g < m_groups.size(); ++g) {
        const Group &group = m_groups[g];
        if (!isAutomatic(group.type))
            continue;
        // m_choices.size() is the place this group's choice is about to take, so the push has to
        // come after the loop.
        for (std::size_t m = 0; m < group.members.size(); ++m)
            m_chosenFrom[group.members[m]].emplace_back(m_choices.size(), m);
        m_choices.push_back({g, {}});
    }
}

// `answered` holds pairs of rank and member place, and the first one is taken. With a at 120 and b
// at 80 the pairs are (120, 0) and (80, 1), so b is chosen; at equal delays the earlier member is.
void ProxyRegistry::choose(Choice &choice)
{
    // With no member answering, the group stays on the member it has.
    if (!choice.answered.empty())
        m_groups[choice.group].now =
            m_groups[choice.group].members[choice.answered.begin()->second];
}

// Meant for a registry already loaded, since it needs the proxy index and the choices that load()
// fills.
void ProxyRegistry::keepDelaysOf(const ProxyRegistry &other)
{
    for (const auto &[proxy, delay] : other.m_delays) {
        // Delays of proxies this registry does not have are left behind.
        if (findProxy(proxy))
            m_delays[proxy] = delay;
    }
    for (Choice &choice : m_choices) {
        const Group &group = m_groups[choice.group];
        const bool fallback = group.type == "Fallback";
        // Ranked anew from all known delays rather than adjusted, so nothing from before can
        // linger.
        choice.answered.clear();
        for (std::size_t m = 0; m < group.members.size(); ++m) {
            // Members without a delay stay out of the ranking. A fallback gives all the others
            // rank 0, which leaves their place to decide.
            if (const int delay = delayOf(group.members[m]); delay > 0)
                choice.answered.emplace(fallback ? 0 : delay, m);
        }
        choose(choice);
    }
}

void ProxyRegistry::recordDelay(const std::string &proxy, int delay)
{
    // A failed or empty measurement changes nothing: an earlier delay stays, and so does the
    // member's rank.
    if (delay <= 0)
        return;
    // A proxy met for the first time gets a 0 here, which `before` then carries as "not ranked
    // yet".
    int &recorded = m_delays[proxy];
    const int before = recorded;
    recorded = delay;
    const auto found = m_chosenFrom.find(proxy);
    if (found == m_chosenFrom.end())
        return;
    for (const auto &[index, member] : found->second) {
        Choice &choice = m_choices[index];
        // A fallback takes its first member that answers: its place alone ranks it.
        const bool fallback = m_groups[choice.group].type == "Fallback";
        // The old pair must go, and is found by the old delay. If 50 becomes 200 and (50, member)
        // stayed, the group would go on choosing by the outdated value.
        if (before > 0)
            choice.answered.erase({fallback ? 0 : before, member});
        choice.answered.emplace(fallback ? 0 : delay, member);
        choose(choice);
    }
}

// Gives null for an unknown name; the pointer leads into m_proxies and ends with the next load.
const ProxyRegistry::Proxy *ProxyRegistry::findProxy(const std::string &name) const
{
    const auto found = m_proxyPlaces.find(name);
    return found == m_proxyPlaces.end() ? nullptr : &m_proxies[found->second];
}

const ProxyRegistry::Group *ProxyRegistry::findGroup(const std::string &name) const
{
    const auto found = m_groupPlaces.find(name);
    return found == m_groupPlaces.end() ? nullptr : &m_groups[found->second];
}

// Follows each group's choice down and puts the newest step in front: if G has chosen A and A has
// chosen p, the chain from G is p, A, G. A name that is no group gives just itself.
std::vector<std::string> ProxyRegistry::chainFrom(const std::string &name) const
{
    std::vector<std::string> chain{name};
    std::string current = name;
    // The bound ends the walk when groups have chosen each other in a circle.
    for (int depth = 0; depth < 16; ++depth) {
        const Group *group = findGroup(current);
        if (!group)
            break;
        current = group->now;
        chain.insert(chain.begin(), current);
    }
    return chain;
}

} // namespace pelmo
