#pragma once

#include "config_document.h"
#include "proxy_load.h"

#include <QDateTime>

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace pelmo {

// What the core reports of the configuration's providers (getExternalProviders,
// getExternalProvider): written by the job that reads them, found by name, with the list's
// text written once per change rather than at every ask.
class ProviderReport {
public:
    ProviderReport() = default;
    // The providers of `config` ("proxy-providers", then "rule-providers"), the proxy
    // providers with what `loaded` read of them, all read at `at`.
    ProviderReport(const Json &config, const std::vector<ProviderSummary> &loaded,
                   const QDateTime &at);

    bool contains(const std::string &name) const { return m_places.contains(name); }
    // The JSON text of the provider `name`, empty when there is none.
    std::string entryText(const std::string &name) const;
    // The JSON text of the list.
    const std::string &listText() const { return m_list; }

    // Takes what an update read of the proxy providers; those `names` names were read at `at`.
    void updated(const std::vector<ProviderSummary> &loaded, const std::set<std::string> &names,
                 const QDateTime &at);

private:
    struct Entry {
        std::string name;
        bool rule = false;
        std::string path;
        bool http = false;
        std::size_t count = 0;
        std::string updatedAt;
    };
    void takeCounts(const std::vector<ProviderSummary> &loaded);
    void writeList();
    void append(std::string &out, const Entry &entry) const;

    std::vector<Entry> m_entries;
    // A name's first entry: a rule provider that shares a proxy provider's name is reported
    // as that one.
    std::unordered_map<std::string, std::size_t> m_places;
    std::string m_list = "[]";
};

} // namespace pelmo
