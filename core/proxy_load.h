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
// names as it was keeps what each pattern decided over it. Either takes the work it once took
// from the load's allowance again, so a load's outcome is the same as a load without them.
// Used by one job at a time.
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
    // Why the configuration cannot be taken (its groups past a bound), empty when it can.
    std::string error;
    std::vector<ProviderSummary> providers;
    ProxyRegistry registry;
};

// Loads the proxies and groups of `config` within one job: the providers read (all of them,
// or only those `reread` names when given, the others as the cache holds them), their filters
// and renames applied, the groups built. The job's uses of patterns take its allowance in the
// profile's order: the providers' in their order, then the groups'. Runs each pattern use at
// most once: nothing is loaded again because a pattern went past a limit, and what went past
// one is reported.
LoadResult loadProxies(const Json &config, const ProviderPaths &paths,
                       const std::optional<std::set<std::string>> &reread, LoadCache &cache,
                       LoadContext &job);

} // namespace pelmo
