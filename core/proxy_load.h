#pragma once

#include "config_document.h"
#include "proxy_providers.h"
#include "proxy_registry.h"
#include "source_decisions.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pelmo {

struct LoadContext;

// What stays from one load of the core's proxies to the next: each provider's proxies with the
// digest of what they were selected from, and what the groups' patterns decided. A load that
// finds a provider's entry and source as they were keeps its proxies; one that finds a list of
// names as it was keeps what each pattern decided over it. Used by one job at a time.
class LoadCache {
public:
    std::map<std::string, ProxyProvider> providers;
    SourceDecisions decisions;
};

// A provider as the engine reports it, without its proxies.
struct ProviderSummary {
    std::string name;
    std::string vehicle;
    std::string path;
    std::size_t count = 0;
    std::string error;
};

struct LoadResult {
    std::vector<ProviderSummary> providers;
    ProxyRegistry registry;
};

// Loads the proxies and groups of `config` within one job: the providers read (all of them,
// or only those `reread` names when given, the others as the cache holds them), their filters
// and renames applied, the groups built; every pattern's use is planned first so that the
// job's budget is shared by all of them. Runs each pattern use once: nothing is loaded again
// because a pattern went past a limit. What went past one is reported when it was decided in
// this job, or always when `reportKept`.
LoadResult loadProxies(const Json &config, const ProviderPaths &paths,
                       const std::optional<std::set<std::string>> &reread, LoadCache &cache,
                       LoadContext &job, bool reportKept);

} // namespace pelmo
