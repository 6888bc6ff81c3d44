/*
 * Brings the cache of providers up to date with a configuration, then builds the registry from it.
 * The order matters: providers take their share of the job's allowance first, in the section's
 * order, and the registry's groups take theirs after.
 */
#include "proxy_load.h"

#include "load_context.h"

#include <nlohmann/json.hpp>

#include <unordered_set>

namespace pelmo {

LoadResult loadProxies(const Json &config, const ProviderPaths &paths,
                       const std::optional<std::set<std::string>> &reread, LoadCache &cache,
                       LoadContext &job)
{
    std::vector<std::string> names;
    const Json &section = listOf(config, "proxy-providers");
    if (section.is_object()) {
        names.reserve(section.size());
        for (const auto &[name, entry] : section.items()) {
            names.push_back(name);
            const auto cached = cache.providers.find(name);
            const bool kept = cached != cache.providers.end();
            // With no cached provider or no `reread` set the source is read; otherwise only when
            // the set names it.
            const bool read = !kept || !reread || reread->contains(name);
            std::optional<ProviderSource> source;
            if (read)
                source = readProviderSource(name, entry, paths);
            // Kept as it was selected: its uses take their work again where they stand.
            if (kept && (!source || cached->second.digest == source->provider.digest) &&
                retakeSelection(cached->second, job))
                continue;
            // Not asked to be read again, but what was selected no longer fits: selected again
            // from its source.
            if (!source)
                source = readProviderSource(name, entry, paths);
            parseProviderSource(*source);
            cache.providers.insert_or_assign(name,
                                             selectProviderProxies(entry, std::move(*source), job));
        }
    }
    // The views point into `names`, which must not change while they are in use.
    const std::unordered_set<std::string_view> present(names.begin(), names.end());
    std::erase_if(cache.providers,
                  [&present](const auto &entry) { return !present.contains(entry.first); });

    LoadResult result;
    std::vector<const ProxyProvider *> providers;
    providers.reserve(names.size());
    for (const auto &name : names) {
        // The loop above left an entry for each name, so at() finds it. Map nodes do not move, so
        // the pointers gathered here hold through the registry's load.
        const ProxyProvider &provider = cache.providers.at(name);
        providers.push_back(&provider);
        if (provider.pastLimit)
            job.report.providerAffected(name);
        result.providers.push_back({provider.name, provider.vehicle, provider.path,
                                    provider.proxies.size(), provider.error});
    }
    result.error = result.registry.load(config, names, providers, cache.decisions, job);
    // Ends the job for the decisions only once the groups have used them.
    cache.decisions.endJob();
    return result;
}

} // namespace pelmo
