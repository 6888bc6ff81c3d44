#include "proxy_load.h"

#include "load_context.h"
#include "pattern/job_budget.h"

#include <nlohmann/json.hpp>

#include <unordered_map>

namespace pelmo {
namespace {

// A provider read anew, waiting for its filters and renames.
struct PendingProvider {
    std::string name;
    const Json *entry;
    ProviderSource source;
};

} // namespace

LoadResult loadProxies(const Json &config, const ProviderPaths &paths,
                       const std::optional<std::set<std::string>> &reread, LoadCache &cache,
                       LoadContext &job, bool reportKept)
{
    for (auto &[name, provider] : cache.providers)
        provider.fresh = false;
    std::vector<std::string> names;
    // In the configuration's order, and where each stands.
    std::vector<PendingProvider> pending;
    std::unordered_map<std::string, std::size_t> pendingPlaces;
    const Json &section = listOf(config, "proxy-providers");
    if (section.is_object()) {
        for (const auto &[name, entry] : section.items()) {
            names.push_back(name);
            const auto cached = cache.providers.find(name);
            const bool kept = cached != cache.providers.end();
            if (kept && reread && !reread->contains(name))
                continue;
            ProviderSource source = readProviderSource(name, entry, paths);
            if (kept && cached->second.digest == source.provider.digest)
                continue;
            parseProviderSource(source);
            source.provider.fresh = true;
            planProviderSelection(entry, source, job);
            pendingPlaces.emplace(name, pending.size());
            pending.push_back({name, &entry, std::move(source)});
        }
    }
    std::erase_if(cache.providers, [&names](const auto &entry) {
        return std::ranges::find(names, entry.first) == names.end();
    });

    // Every use the groups will run is planned before the first use of the job begins.
    const std::vector<ProxyRegistry::GroupSources> groups = ProxyRegistry::sourcesOf(config, names);
    std::vector<std::pair<NameSource, std::uint64_t>> planned;
    for (const auto &name : names) {
        if (const auto place = pendingPlaces.find(name); place != pendingPlaces.end()) {
            // Its names are not selected yet: the source's stand for them.
            const ProviderSource &source = pending[place->second].source;
            planned.emplace_back(ProxyRegistry::providerSource(source.provider),
                                 sourceWeight(source));
            continue;
        }
        NameSource source = ProxyRegistry::providerSource(cache.providers.at(name));
        std::size_t bytes = 0;
        for (const std::string *proxy : source.names)
            bytes += proxy->size();
        const std::size_t count = source.names.size();
        planned.emplace_back(std::move(source), pattern::weightOf(bytes, count));
    }
    const NameSource own = ProxyRegistry::ownSource(config);
    ProxyRegistry::planGroups(groups, planned, own, cache.decisions, job);

    for (PendingProvider &waiting : pending)
        cache.providers[waiting.name] =
            selectProviderProxies(*waiting.entry, std::move(waiting.source), job);
    LoadResult result;
    std::vector<const ProxyProvider *> providers;
    for (const auto &name : names) {
        const ProxyProvider &provider = cache.providers.at(name);
        providers.push_back(&provider);
        if (provider.pastLimit && (reportKept || provider.fresh))
            job.report.providerAffected(name);
        result.providers.push_back({provider.name, provider.vehicle, provider.path,
                                    provider.proxies.size(), provider.error});
    }
    result.registry.load(config, providers, groups, own, cache.decisions, job, reportKept);
    cache.decisions.endJob();
    return result;
}

} // namespace pelmo
