#pragma once

#include "config_document.h"
#include "proxy_providers.h"
#include "source_decisions.h"

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace pelmo {

struct LoadContext;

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

    // Where a group of the configuration draws its members from, and what it filters them
    // with: its own "proxies" (with every proxy of the configuration after them, by name,
    // under "include-all-proxies"), then the proxies of each provider it uses ("use", or every
    // provider by name under "include-all-providers"; "include-all" is both).
    struct GroupSources {
        const Json *entry = nullptr;
        std::string name;
        std::vector<std::string> listed;
        bool hasSource = false; // it names any member or source at all
        bool includeOwn = false;
        std::vector<std::size_t> providers; // places in the provider list, in the order used
        std::string filter;
        std::string exclude;
    };
    static std::vector<GroupSources> sourcesOf(const Json &config,
                                               const std::vector<std::string> &providerNames);

    // The lists of names the groups draw from, as patterns decide over them; each list's
    // version is a digest of what it holds.
    static NameSource providerSource(const ProxyProvider &provider);
    // The profile's own proxies, in name order.
    static NameSource ownSource(const Json &config);
    static NameSource listedSource(const GroupSources &group, std::size_t place);

    // Adds every use the groups' patterns will run to the job's plan: `providers` give each
    // provider's source (names, or only its key) and its weight.
    static void planGroups(const std::vector<GroupSources> &groups,
                           const std::vector<std::pair<NameSource, std::uint64_t>> &providers,
                           const NameSource &own, SourceDecisions &decisions, LoadContext &job);

    // The proxies of the configuration and of its providers, and the groups with their
    // members in the order a group lists them (see GroupSources), those of the providers and
    // of "include-all-proxies" passing its "filter", pattern by pattern; then "exclude-filter"
    // and "exclude-type" take members out. A group left empty holds its "empty-fallback"; a
    // selector starts on its "default-selected". A group that lacks members because a pattern
    // went past a limit is named in the job's report (when decided in this job, or always when
    // `reportKept`).
    void load(const Json &config, const std::vector<const ProxyProvider *> &providers,
              const std::vector<GroupSources> &groups, const NameSource &own,
              SourceDecisions &decisions, LoadContext &job, bool reportKept);

    // The map "getProxies" answers: every proxy, group and built-in by name, GLOBAL included.
    Json proxiesMap() const;

    // Selects a member of a selector group; returns the error text, empty on success.
    std::string select(const std::string &group, const std::string &proxy);
    void applySelections(const Json &selectedMap);
    // The member each selector group uses now, as applySelections takes it.
    Json selections() const;

    // A group with an automatic choice takes the member that tested fastest.
    void recordDelay(const std::string &proxy, int delay);
    // Takes the delays `other` recorded, for the proxies this registry has too.
    void keepDelaysOf(const ProxyRegistry &other);

    const std::vector<Group> &groups() const { return m_groups; }
    const Proxy *findProxy(const std::string &name) const;
    const Group *findGroup(const std::string &name) const;
    // Follows group selections down to a proxy or built-in, outermost group last.
    std::vector<std::string> chainFrom(const std::string &name) const;

private:
    // What groups look names up in, gathered once per load where a group needs it.
    struct Names {
        std::unordered_map<std::string, std::string> types; // every name a group may list
        const NameSource *own = nullptr;                    // the profile's proxies, by name
    };
    struct Build;
    Group buildGroup(const GroupSources &sources, std::size_t place,
                     const std::vector<const ProxyProvider *> &providers,
                     const std::vector<NameSource> &providerSources, const Names &names,
                     Build &build) const;

    std::vector<Proxy> m_proxies; // the configuration's own first, then the providers'
    std::size_t m_ownProxies = 0;
    std::vector<Group> m_groups; // GLOBAL last
    std::unordered_map<std::string, std::size_t> m_proxyPlaces;
    std::unordered_map<std::string, std::size_t> m_groupPlaces;
    std::map<std::string, int> m_delays;
};

} // namespace pelmo
