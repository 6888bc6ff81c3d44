#pragma once

#include "config_document.h"
#include "proxy_providers.h"

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace pelmo {

class PatternCache;

// The proxies and groups of the applied configuration, with each group's current member.
class ProxyRegistry {
public:
    struct Proxy {
        std::string name;
        std::string type; // the core's type word, e.g. "Shadowsocks"
        std::string server;
        int port = 0;
    };
    struct Group {
        std::string name;
        std::string type; // "Selector", "URLTest", "Fallback", "LoadBalance", "Relay"
        std::vector<std::string> members;
        std::string now;
        std::optional<bool> hidden;
        std::optional<std::string> icon;
        std::optional<std::string> testUrl;
    };

    // The proxies of the configuration and of its providers, and the groups with their
    // members in the order a group lists them: its own "proxies" (with every proxy of the
    // configuration after them, by name, under "include-all-proxies"), then the proxies of
    // each provider it uses ("use", or every provider by name under "include-all-providers"),
    // those of the providers and of "include-all-proxies" passing its "filter"; then
    // "exclude-filter" and "exclude-type" take members out. A group left empty holds its
    // "empty-fallback"; a selector starts on its "default-selected". Patterns come from
    // `patterns`.
    void load(const Json &config, const std::vector<ProxyProvider> &providers,
              PatternCache &patterns);

    // The map "getProxies" answers: every proxy, group and built-in by name, GLOBAL included.
    Json proxiesMap() const;

    // Selects a member of a selector group; returns the error text, empty on success.
    std::string select(const std::string &group, const std::string &proxy);
    void applySelections(const Json &selectedMap);
    // The member each selector group uses now, as applySelections takes it.
    Json selections() const;

    // A group with an automatic choice takes the member that tested fastest.
    void recordDelay(const std::string &proxy, int delay);

    const std::vector<Group> &groups() const { return m_groups; }
    const Proxy *findProxy(const std::string &name) const;
    const Group *findGroup(const std::string &name) const;
    // Follows group selections down to a proxy or built-in, outermost group last.
    std::vector<std::string> chainFrom(const std::string &name) const;

private:
    // What groups look names up in, gathered once per load where a group needs it.
    struct Names {
        std::unordered_map<std::string, std::string> types; // every name a group may list
        std::vector<const std::string *> ownByName;         // the profile's proxies, by name
    };
    Group buildGroup(const Json &entry, const std::vector<ProxyProvider> &providers,
                     const Names &names, PatternCache &patterns) const;

    std::vector<Proxy> m_proxies; // the configuration's own first, then the providers'
    std::size_t m_ownProxies = 0;
    std::vector<Group> m_groups; // GLOBAL last
    std::map<std::string, int> m_delays;
};

} // namespace pelmo
