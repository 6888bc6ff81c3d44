#pragma once

#include "config_document.h"
#include "group_bounds.h"
#include "proxies_answer.h"
#include "proxy_providers.h"
#include "source_decisions.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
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

    // The proxies of the configuration and of its providers (`providers`, named `names`, in
    // the configuration's order), and the groups with their members in the order a group
    // lists them: its own "proxies" (with every proxy of the configuration after them, by
    // name, under "include-all-proxies"), then the proxies of each provider it uses ("use", or
    // every provider by name under "include-all-providers"; "include-all" is both), those of
    // the providers and of "include-all-proxies" passing its "filter", pattern by pattern;
    // then "exclude-filter" and "exclude-type" take members out. A group left empty holds its
    // "empty-fallback"; a selector starts on its "default-selected". A group that lacks
    // members because a pattern went past a limit is named in the job's report. Gives why the
    // configuration cannot be taken (its groups past the bounds of group_bounds.h), empty when
    // it can.
    std::string load(const Json &config, const std::vector<std::string> &names,
                     const std::vector<const ProxyProvider *> &providers,
                     SourceDecisions &decisions, LoadContext &job);

    // The text "getProxies" answers: every proxy, group and built-in by name, GLOBAL included.
    std::string proxiesAnswer() const;

    // Selects a member of a selector group; returns the error text, empty on success.
    std::string select(const std::string &group, const std::string &proxy);
    void applySelections(const Json &selectedMap);
    // The member each selector group uses now, as applySelections takes it.
    Json selections() const;

    // A group with an automatic choice takes the member that tested fastest (a fallback its
    // first member that answers). Costs the groups `proxy` is a member of.
    void recordDelay(const std::string &proxy, int delay);
    // Takes the delays `other` recorded, for the proxies this registry has too; each group
    // chooses once.
    void keepDelaysOf(const ProxyRegistry &other);
    // The last delay recorded for `name`, 0 for none.
    int delayOf(const std::string &name) const;

    const std::vector<Group> &groups() const { return m_groups; }
    const Proxy *findProxy(const std::string &name) const;
    const Group *findGroup(const std::string &name) const;
    // Follows group selections down to a proxy or built-in, outermost group last.
    std::vector<std::string> chainFrom(const std::string &name) const;

private:
    struct Build;
    struct GroupSources;
    // What an automatic group has tested: its members with a delay, best first (a fallback's
    // by their place, a url-test's by delay, then place).
    struct Choice {
        std::size_t group = 0;
        std::set<std::pair<int, std::size_t>> answered;
    };

    static std::vector<GroupSources> sourcesOf(const Json &config,
                                               const std::vector<std::string> &providerNames);
    Group buildGroup(const GroupSources &sources, Build &build) const;
    // Indexes the members of the automatic groups and has each choose from the delays known.
    void indexChoices();
    void choose(Choice &choice);

    std::vector<Proxy> m_proxies; // the configuration's own first, then the providers'
    std::size_t m_ownProxies = 0;
    std::vector<Group> m_groups; // GLOBAL last
    std::unordered_map<std::string, std::size_t> m_proxyPlaces;
    std::unordered_map<std::string, std::size_t> m_groupPlaces;
    std::unordered_map<std::string, int> m_delays;
    std::vector<Choice> m_choices;
    // Each member of an automatic group: the choices it is in, with its place there.
    std::unordered_map<std::string, std::vector<std::pair<std::size_t, std::size_t>>> m_chosenFrom;
    ProxiesAnswer m_answer;
};

} // namespace pelmo
