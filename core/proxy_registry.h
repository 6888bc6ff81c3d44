#pragma once

#include "config_document.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pelmo {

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

    void load(const Json &config);

    // The map "getProxies" answers: every proxy, group and built-in by name, GLOBAL included.
    Json proxiesMap() const;

    // Selects a member of a selector group; returns the error text, empty on success.
    std::string select(const std::string &group, const std::string &proxy);
    void applySelections(const Json &selectedMap);

    // A group with an automatic choice takes the member that tested fastest.
    void recordDelay(const std::string &proxy, int delay);

    const std::vector<Group> &groups() const { return m_groups; }
    const Proxy *findProxy(const std::string &name) const;
    const Group *findGroup(const std::string &name) const;
    // Follows group selections down to a proxy or built-in, outermost group last.
    std::vector<std::string> chainFrom(const std::string &name) const;

private:
    std::vector<Proxy> m_proxies;
    std::vector<Group> m_groups; // GLOBAL last
    std::map<std::string, int> m_delays;
};

} // namespace pelmo
