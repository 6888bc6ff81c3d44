#include "proxy_registry.h"

#include "name_filter.h"
#include "pattern_cache.h"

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

} // namespace

namespace {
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
} // namespace

void ProxyRegistry::load(const Json &config, const std::vector<ProxyProvider> &providers,
                         PatternCache &patterns)
{
    m_proxies.clear();
    m_groups.clear();
    m_delays.clear();
    for (const auto &entry : listOf(config, "proxies")) {
        if (entry.is_object())
            m_proxies.push_back(proxyOf(entry));
    }
    m_ownProxies = m_proxies.size();
    for (const auto &provider : providers) {
        for (const auto &entry : provider.proxies)
            m_proxies.push_back(proxyOf(entry));
    }
    // The type of every name a group may list, for "exclude-type" and to know the proxy an
    // "empty-fallback" names (only gathered when a group has one of them: a large profile
    // lists a hundred thousand names).
    Names names;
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
    // Groups that take every proxy of the profile take them in name order.
    if (std::ranges::any_of(groupEntries, [](const Json &entry) {
            return entry.is_object() &&
                   (flagOf(entry, "include-all") || flagOf(entry, "include-all-proxies"));
        })) {
        names.ownByName.reserve(m_ownProxies);
        for (std::size_t i = 0; i < m_ownProxies; ++i)
            names.ownByName.push_back(&m_proxies[i].name);
        std::ranges::sort(names.ownByName,
                          [](const std::string *a, const std::string *b) { return *a < *b; });
    }

    // GLOBAL lists the built-ins, the profile's own proxies and its groups, in that order. A
    // profile may write a GLOBAL group of its own (to order or narrow that list); it stands in
    // place of the built one.
    std::vector<std::string> globalMembers{"DIRECT", "REJECT"};
    for (std::size_t i = 0; i < m_ownProxies; ++i)
        globalMembers.push_back(m_proxies[i].name);
    std::optional<Group> ownGlobal;
    for (const auto &entry : groupEntries) {
        if (!entry.is_object())
            continue;
        Group group = buildGroup(entry, providers, names, patterns);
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
}

ProxyRegistry::Group ProxyRegistry::buildGroup(const Json &entry,
                                               const std::vector<ProxyProvider> &providers,
                                               const Names &names, PatternCache &patterns) const
{
    Group group;
    group.name = entry.value("name", std::string());
    group.type = coreGroupType(entry.value("type", std::string()));
    const auto text = [&entry](const char *key) {
        const auto found = entry.find(key);
        return found != entry.end() && found->is_string() ? found->get<std::string>()
                                                          : std::string();
    };
    const NameFilter filter(text("filter"), patterns);
    const bool allProxies = flagOf(entry, "include-all") || flagOf(entry, "include-all-proxies");
    const bool allProviders =
        flagOf(entry, "include-all") || flagOf(entry, "include-all-providers");

    std::vector<std::string> members;
    std::unordered_set<std::string> seen;
    const auto add = [&](const std::string &name) {
        if (seen.insert(name).second)
            members.push_back(name);
    };
    bool hasSource = allProxies || allProviders;
    for (const auto &member : listOf(entry, "proxies")) {
        if (member.is_string())
            add(member.get<std::string>());
        hasSource = true;
    }
    if (allProxies) {
        for (const std::string *name : names.ownByName) {
            if (filter.empty() || filter.matchesAny(*name))
                add(*name);
        }
    }
    std::vector<std::string> used;
    for (const auto &name : listOf(entry, "use")) {
        if (name.is_string())
            used.push_back(name.get<std::string>());
        hasSource = true;
    }
    // Taking every provider replaces the group's own "use": all of them, by name.
    if (allProviders) {
        used.clear();
        for (const auto &provider : providers)
            used.push_back(provider.name);
        std::sort(used.begin(), used.end());
    }
    std::set<std::string> usedOnce;
    for (const auto &name : used) {
        const auto provider = std::find_if(providers.begin(), providers.end(),
                                           [&](const ProxyProvider &p) { return p.name == name; });
        if (provider == providers.end() || !usedOnce.insert(name).second)
            continue;
        const auto nameOf = [](const Json &proxy) { return proxy.value("name", std::string()); };
        if (filter.empty()) {
            for (const auto &proxy : provider->proxies)
                add(nameOf(proxy));
            continue;
        }
        // Pattern by pattern: the proxies the first pattern takes come first.
        for (std::size_t pattern = 0; pattern < filter.size(); ++pattern) {
            for (const auto &proxy : provider->proxies) {
                if (filter.matches(pattern, nameOf(proxy)))
                    add(nameOf(proxy));
            }
        }
    }

    const NameFilter excludeFilter(text("exclude-filter"), patterns);
    const std::string excludeType = text("exclude-type");
    if (!excludeFilter.empty() || !excludeType.empty()) {
        std::erase_if(members, [&](const std::string &name) {
            const auto type = names.types.find(name);
            return excludeFilter.matchesAny(name) ||
                   (type != names.types.end() && typeListed(excludeType, type->second));
        });
    }
    // A group with nothing left holds the proxy its "empty-fallback" names, else COMPATIBLE,
    // as a real core's does; one that names no member at all keeps the connection direct.
    if (members.empty()) {
        const std::string fallback = text("empty-fallback");
        if (!fallback.empty() && fallback != group.name && names.types.contains(fallback))
            members.push_back(fallback);
        else
            members.push_back(hasSource ? "COMPATIBLE" : "DIRECT");
    }
    group.members = std::move(members);
    // A selector starts on the member its "default-selected" names, else on its first.
    const std::string chosen = group.type == "Selector" ? text("default-selected") : "";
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
    auto it = std::find_if(m_groups.begin(), m_groups.end(),
                           [&](const Group &g) { return g.name == groupName; });
    if (it == m_groups.end())
        return "group " + groupName + " not found";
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
    auto it = std::find_if(m_proxies.begin(), m_proxies.end(),
                           [&](const Proxy &p) { return p.name == name; });
    return it == m_proxies.end() ? nullptr : &*it;
}

const ProxyRegistry::Group *ProxyRegistry::findGroup(const std::string &name) const
{
    auto it = std::find_if(m_groups.begin(), m_groups.end(),
                           [&](const Group &g) { return g.name == name; });
    return it == m_groups.end() ? nullptr : &*it;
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
