#include "proxy_registry.h"

#include "load_context.h"
#include "name_filter.h"
#include "pattern/job_budget.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace pelmo {
namespace {

std::string coreProxyType(const std::string &configType)
{
    static const std::map<std::string, std::string> names{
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

std::string coreGroupType(const std::string &configType)
{
    static const std::map<std::string, std::string> names{{"select", "Selector"},
                                                          {"url-test", "URLTest"},
                                                          {"fallback", "Fallback"},
                                                          {"load-balance", "LoadBalance"},
                                                          {"relay", "Relay"}};
    auto it = names.find(configType);
    return it == names.end() ? "Selector" : it->second;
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
    if (entry.contains("port") && entry["port"].is_number())
        proxy.port = entry["port"].get<int>();
    return proxy;
}

std::uint64_t digestOfNames(const std::vector<const std::string *> &names)
{
    const std::hash<std::string_view> hash;
    std::uint64_t digest = names.size();
    for (const std::string *name : names)
        digest = digest * 1'000'003 ^ hash(*name);
    return digest;
}

} // namespace

std::vector<ProxyRegistry::GroupSources>
ProxyRegistry::sourcesOf(const Json &config, const std::vector<std::string> &providerNames)
{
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
        const bool allProviders =
            flagOf(entry, "include-all") || flagOf(entry, "include-all-providers");
        group.hasSource = group.includeOwn || allProviders;
        for (const auto &member : listOf(entry, "proxies")) {
            if (member.is_string())
                group.listed.push_back(member.get<std::string>());
            group.hasSource = true;
        }
        std::vector<std::string> used;
        for (const auto &name : listOf(entry, "use")) {
            if (name.is_string())
                used.push_back(name.get<std::string>());
            group.hasSource = true;
        }
        // Taking every provider replaces the group's own "use": all of them, by name.
        if (allProviders) {
            used = providerNames;
            std::ranges::sort(used);
        }
        for (const auto &name : used) {
            const auto found = std::ranges::find(providerNames, name);
            const auto place = static_cast<std::size_t>(found - providerNames.begin());
            if (found != providerNames.end() &&
                std::ranges::find(group.providers, place) == group.providers.end())
                group.providers.push_back(place);
        }
        out.push_back(std::move(group));
    }
    return out;
}

NameSource ProxyRegistry::providerSource(const ProxyProvider &provider)
{
    NameSource source{"provider\x1e" + provider.name, provider.digest, {}};
    source.names.reserve(provider.proxies.size());
    for (const auto &proxy : provider.proxies)
        source.names.push_back(&proxy["name"].get_ref<const std::string &>());
    return source;
}

NameSource ProxyRegistry::ownSource(const Json &config)
{
    NameSource source{"own", 0, {}};
    for (const auto &proxy : listOf(config, "proxies")) {
        const auto name = proxy.is_object() ? proxy.find("name") : proxy.end();
        if (name != proxy.end() && name->is_string())
            source.names.push_back(&name->get_ref<const std::string &>());
    }
    std::ranges::sort(source.names,
                      [](const std::string *a, const std::string *b) { return *a < *b; });
    source.version = digestOfNames(source.names);
    return source;
}

NameSource ProxyRegistry::listedSource(const GroupSources &group, std::size_t place)
{
    NameSource source{"group\x1e" + std::to_string(place) + "\x1e" + group.name, 0, {}};
    source.names.reserve(group.listed.size());
    for (const auto &name : group.listed)
        source.names.push_back(&name);
    source.version = digestOfNames(source.names);
    return source;
}

void ProxyRegistry::planGroups(const std::vector<GroupSources> &groups,
                               const std::vector<std::pair<NameSource, std::uint64_t>> &providers,
                               const NameSource &own, SourceDecisions &decisions, LoadContext &job)
{
    const std::uint64_t ownWeight = weightOfNames(own.names);
    for (std::size_t place = 0; place < groups.size(); ++place) {
        const GroupSources &group = groups[place];
        const auto overSources = [&](std::string_view pattern) {
            if (group.includeOwn)
                decisions.plan(pattern, own, ownWeight, job);
            for (const std::size_t provider : group.providers)
                decisions.plan(pattern, providers[provider].first, providers[provider].second, job);
        };
        for (const auto part : filterParts(group.filter))
            overSources(part);
        if (group.exclude.empty())
            continue;
        const NameSource listed = listedSource(group, place);
        for (const auto part : filterParts(group.exclude)) {
            decisions.plan(part, listed, weightOfNames(listed.names), job);
            overSources(part);
        }
    }
}

// What building the groups of one load shares.
struct ProxyRegistry::Build {
    SourceDecisions &decisions;
    LoadContext &job;
    bool reportKept = false;
};

void ProxyRegistry::load(const Json &config, const std::vector<const ProxyProvider *> &providers,
                         const std::vector<GroupSources> &groups, const NameSource &own,
                         SourceDecisions &decisions, LoadContext &job, bool reportKept)
{
    m_proxies.clear();
    m_groups.clear();
    m_delays.clear();
    for (const auto &entry : listOf(config, "proxies")) {
        if (entry.is_object())
            m_proxies.push_back(proxyOf(entry));
    }
    m_ownProxies = m_proxies.size();
    std::vector<NameSource> providerSources;
    providerSources.reserve(providers.size());
    for (const ProxyProvider *provider : providers) {
        for (const auto &entry : provider->proxies)
            m_proxies.push_back(proxyOf(entry));
        providerSources.push_back(providerSource(*provider));
    }
    // The type of every name a group may list, for "exclude-type" and to know the proxy an
    // "empty-fallback" names (only gathered when a group has one of them: a large profile
    // lists a hundred thousand names).
    Names names;
    names.own = &own;
    const auto &groupEntries = listOf(config, "proxy-groups");
    const auto writes = [&groupEntries](const char *key) {
        return std::ranges::any_of(groupEntries, [key](const Json &entry) {
            const auto found = entry.is_object() ? entry.find(key) : entry.end();
            return found != entry.end() && found->is_string() &&
                   !found->get_ref<const std::string &>().empty();
        });
    };
    auto &types = names.types;
    if (writes("exclude-type") || writes("empty-fallback")) {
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
    std::vector<std::string> globalMembers{"DIRECT", "REJECT"};
    for (std::size_t i = 0; i < m_ownProxies; ++i)
        globalMembers.push_back(m_proxies[i].name);
    std::optional<Group> ownGlobal;
    Build build{decisions, job, reportKept};
    for (std::size_t place = 0; place < groups.size(); ++place) {
        Group group = buildGroup(groups[place], place, providers, providerSources, names, build);
        if (group.name == "GLOBAL") {
            ownGlobal = std::move(group);
            continue;
        }
        globalMembers.push_back(group.name);
        m_groups.push_back(std::move(group));
    }
    m_groups.push_back(ownGlobal ? std::move(*ownGlobal)
                                 : Group{"GLOBAL", "Selector", globalMembers, "DIRECT",
                                         std::nullopt, std::nullopt, std::nullopt});
    m_proxyPlaces.clear();
    m_proxyPlaces.reserve(m_proxies.size());
    for (std::size_t i = 0; i < m_proxies.size(); ++i)
        m_proxyPlaces.emplace(m_proxies[i].name, i);
    m_groupPlaces.clear();
    for (std::size_t i = 0; i < m_groups.size(); ++i)
        m_groupPlaces.emplace(m_groups[i].name, i);
}

ProxyRegistry::Group ProxyRegistry::buildGroup(const GroupSources &sources, std::size_t place,
                                               const std::vector<const ProxyProvider *> &providers,
                                               const std::vector<NameSource> &providerSources,
                                               const Names &names, Build &build) const
{
    const Json &entry = *sources.entry;
    Group group;
    group.name = sources.name;
    group.type = coreGroupType(entry.value("type", std::string()));
    bool affected = false;
    // What a pattern decided over a source; a decision past a limit is reported for the group.
    const auto decide = [&](std::string_view pattern,
                            const NameSource &source) -> const SourceDecision & {
        const SourceDecision &decision = build.decisions.decide(pattern, source, build.job);
        if (decision.pastLimit && (decision.fresh || build.reportKept)) {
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
        if (seen.insert(*name).second)
            members.push_back({name, &source, index});
    };
    const NameSource listed = listedSource(sources, place);
    for (std::size_t i = 0; i < listed.names.size(); ++i)
        add(listed, i);
    const std::vector<std::string_view> filter = filterParts(sources.filter);
    if (sources.includeOwn) {
        std::vector<char> taken(names.own->names.size(), filter.empty() ? 1 : 0);
        for (const auto part : filter) {
            const SourceDecision &decision = decide(part, *names.own);
            for (std::size_t i = 0; i < taken.size(); ++i)
                taken[i] = taken[i] || decision.matched[i] ? 1 : 0;
        }
        for (std::size_t i = 0; i < taken.size(); ++i) {
            if (taken[i])
                add(*names.own, i);
        }
    }
    for (const std::size_t provider : sources.providers) {
        const NameSource &source = providerSources[provider];
        const ProxyProvider &read = *providers[provider];
        if (read.pastLimit && (build.reportKept || read.fresh))
            affected = true;
        if (filter.empty()) {
            for (std::size_t i = 0; i < source.names.size(); ++i)
                add(source, i);
            continue;
        }
        // Pattern by pattern: the proxies the first pattern takes come first.
        for (const auto part : filter) {
            const SourceDecision &decision = decide(part, source);
            for (std::size_t i = 0; i < source.names.size(); ++i) {
                if (decision.matched[i])
                    add(source, i);
            }
        }
    }

    const std::string excludeType = textOf(entry, "exclude-type");
    const std::vector<std::string_view> exclude = filterParts(sources.exclude);
    if (!exclude.empty() || !excludeType.empty()) {
        std::vector<char> out(members.size(), 0);
        for (const auto part : exclude) {
            std::unordered_map<const NameSource *, const SourceDecision *> bySource;
            for (std::size_t i = 0; i < members.size(); ++i) {
                const SourceDecision *&decision = bySource[members[i].source];
                if (!decision)
                    decision = &decide(part, *members[i].source);
                out[i] = out[i] || decision->matched[members[i].index] ? 1 : 0;
            }
        }
        for (std::size_t i = 0; i < members.size(); ++i) {
            const auto type = names.types.find(*members[i].name);
            if (type != names.types.end() && typeListed(excludeType, type->second))
                out[i] = 1;
        }
        std::size_t kept = 0;
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (!out[i])
                members[kept++] = members[i];
        }
        members.resize(kept);
    }
    if (affected)
        build.job.report.groupAffected(group.name);
    group.members.reserve(members.size());
    for (const Member &member : members)
        group.members.push_back(*member.name);
    // A group with nothing left holds the proxy its "empty-fallback" names, else COMPATIBLE,
    // as a real core's does; one that names no member at all keeps the connection direct.
    if (group.members.empty()) {
        const std::string fallback = textOf(entry, "empty-fallback");
        if (!fallback.empty() && fallback != group.name && names.types.contains(fallback))
            group.members.push_back(fallback);
        else
            group.members.push_back(sources.hasSource ? "COMPATIBLE" : "DIRECT");
    }
    // A selector starts on the member its "default-selected" names, else on its first.
    const std::string chosen = group.type == "Selector" ? textOf(entry, "default-selected") : "";
    group.now = std::ranges::find(group.members, chosen) != group.members.end()
                    ? chosen
                    : group.members.front();
    if (entry.contains("hidden") && entry["hidden"].is_boolean())
        group.hidden = entry["hidden"].get<bool>();
    if (entry.contains("icon") && entry["icon"].is_string())
        group.icon = entry["icon"].get<std::string>();
    if (entry.contains("url") && entry["url"].is_string())
        group.testUrl = entry["url"].get<std::string>();
    return group;
}

Json ProxyRegistry::proxiesMap() const
{
    // Entries are appended rather than looked up by name (a lookup in an ordered object reads
    // every key before it); a name given twice keeps its first place and its last entry.
    Json map = Json::object();
    auto &entries = static_cast<Json::object_t::Container &>(map.get_ref<Json::object_t &>());
    entries.reserve(m_proxies.size() + m_groups.size() + 2);
    std::unordered_map<std::string, std::size_t> places;
    places.reserve(entries.capacity());
    const auto put = [&](const std::string &name, Json entry) {
        if (const auto found = places.find(name); found != places.end()) {
            entries[found->second].second = std::move(entry);
            return;
        }
        places.emplace(name, entries.size());
        entries.emplace_back(name, std::move(entry));
    };
    for (const auto &[name, type] : kBuiltIns)
        put(name, {{"name", name}, {"type", type}, {"udp", true}, {"history", Json::array()}});
    for (const auto &proxy : m_proxies) {
        Json history = Json::array();
        if (auto it = m_delays.find(proxy.name); it != m_delays.end())
            history.push_back({{"delay", it->second}});
        put(proxy.name,
            {{"name", proxy.name}, {"type", proxy.type}, {"udp", true}, {"history", history}});
    }
    for (const auto &group : m_groups) {
        // Like a real core, every group reports whether it is hidden.
        Json entry = {{"name", group.name},
                      {"type", group.type},
                      {"all", group.members},
                      {"now", group.now},
                      {"hidden", group.hidden.value_or(false)}};
        if (group.icon)
            entry["icon"] = *group.icon;
        if (group.testUrl)
            entry["testUrl"] = *group.testUrl;
        put(group.name, std::move(entry));
    }
    return map;
}

std::string ProxyRegistry::select(const std::string &groupName, const std::string &proxy)
{
    const auto place = m_groupPlaces.find(groupName);
    if (place == m_groupPlaces.end())
        return "group " + groupName + " not found";
    Group *it = &m_groups[place->second];
    if (it->type != "Selector")
        return "group " + groupName + " does not allow manual selection";
    if (std::find(it->members.begin(), it->members.end(), proxy) == it->members.end())
        return "proxy " + proxy + " not found in group " + groupName;
    it->now = proxy;
    return {};
}

Json ProxyRegistry::selections() const
{
    Json map = Json::object();
    for (const auto &group : m_groups) {
        if (group.type == "Selector")
            map[group.name] = group.now;
    }
    return map;
}

void ProxyRegistry::applySelections(const Json &selectedMap)
{
    if (!selectedMap.is_object())
        return;
    for (const auto &[group, proxy] : selectedMap.items()) {
        if (proxy.is_string())
            select(group, proxy.get<std::string>());
    }
}

void ProxyRegistry::keepDelaysOf(const ProxyRegistry &other)
{
    for (const auto &[proxy, delay] : other.m_delays) {
        if (findProxy(proxy))
            recordDelay(proxy, delay);
    }
}

void ProxyRegistry::recordDelay(const std::string &proxy, int delay)
{
    m_delays[proxy] = delay;
    for (auto &group : m_groups) {
        if (group.type != "URLTest" && group.type != "Fallback")
            continue;
        int best = -1;
        for (const auto &member : group.members) {
            auto found = m_delays.find(member);
            if (found == m_delays.end() || found->second <= 0)
                continue;
            if (group.type == "Fallback") { // first member that answers
                group.now = member;
                best = found->second;
                break;
            }
            if (best < 0 || found->second < best) {
                best = found->second;
                group.now = member;
            }
        }
    }
}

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

std::vector<std::string> ProxyRegistry::chainFrom(const std::string &name) const
{
    std::vector<std::string> chain{name};
    std::string current = name;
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
