/*
 * Keeps the providers of a configuration with their counts and update times, and their list as
 * finished JSON text. The constructor reads the entries and updated() refreshes them; both end by
 * taking the counts and rewriting the list, so that m_list agrees with m_entries. m_places leads
 * from a name to its entry's index.
 */
#include "provider_report.h"

#include "json_text.h"
#include "models/record/json_string.h"

#include <nlohmann/json.hpp>

namespace pelmo {

ProviderReport::ProviderReport(const Json &config, const std::vector<ProviderSummary> &loaded,
                               const QDateTime &at)
{
    const std::string when = at.toString(Qt::ISODate).toStdString();
    for (const char *section : {"proxy-providers", "rule-providers"}) {
        const Json &providers = listOf(config, section);
        if (!providers.is_object())
            continue;
        for (const auto &[name, entry] : providers.items()) {
            // An entry that is not an object is still listed, as a File with an empty path.
            const bool object = entry.is_object();
            // A name used in both sections keeps its first place, that of the proxy provider, and
            // a lookup by name gives that entry.
            m_places.try_emplace(name, m_entries.size());
            m_entries.push_back({name, std::string_view(section) == "rule-providers",
                                 object ? entry.value("path", std::string()) : std::string(),
                                 object && entry.value("type", std::string()) == "http", 0, when});
        }
    }
    takeCounts(loaded);
    writeList();
}

void ProviderReport::takeCounts(const std::vector<ProviderSummary> &loaded)
{
    // The keys are views into loaded, so this map must not outlive the call.
    std::unordered_map<std::string_view, std::size_t> counts;
    counts.reserve(loaded.size());
    for (const auto &provider : loaded)
        counts.try_emplace(provider.name, provider.count);
    for (Entry &entry : m_entries) {
        const auto found = counts.find(entry.name);
        // A provider missing from loaded drops to 0 even if it had a count before, so callers pass
        // all loaded providers and not just those that changed.
        entry.count = found == counts.end() ? 0 : found->second;
    }
}

void ProviderReport::updated(const std::vector<ProviderSummary> &loaded,
                             const std::set<std::string> &names, const QDateTime &at)
{
    const std::string when = at.toString(Qt::ISODate).toStdString();
    // Only the providers named here get the new time, and unknown names are skipped; the counts
    // below are taken afresh for every entry.
    for (const auto &name : names) {
        if (const auto found = m_places.find(name); found != m_places.end())
            m_entries[found->second].updatedAt = when;
    }
    takeCounts(loaded);
    writeList();
}

void ProviderReport::append(std::string &out, const Entry &entry) const
{
    out += R"({"name":)";
    record::appendJsonString(out, entry.name);
    out += entry.rule ? R"(,"type":"Rule","path":)" : R"(,"type":"Proxy","path":)";
    record::appendJsonString(out, entry.path);
    out += R"(,"count":)" + std::to_string(entry.count);
    out += R"(,"subscription-info":null,"isUpdating":false,"vehicle-type":)";
    out += entry.http ? R"("HTTP")" : R"("File")";
    out += R"(,"update-at":)";
    record::appendJsonString(out, entry.updatedAt);
    out += '}';
}

std::string ProviderReport::entryText(const std::string &name) const
{
    const auto found = m_places.find(name);
    if (found == m_places.end())
        return {};
    std::string out;
    append(out, m_entries[found->second]);
    return out;
}

void ProviderReport::writeList()
{
    m_list = "[";
    for (const Entry &entry : m_entries) {
        // Anything beyond the opening bracket means that an entry came before, so no comma leads
        // the list and no providers give "[]".
        if (m_list.size() > 1)
            m_list += ',';
        append(m_list, m_entries[m_places.at(entry.name)]);
    }
    m_list += ']';
}

} // namespace pelmo
