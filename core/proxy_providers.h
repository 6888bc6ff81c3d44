#pragma once

#include "config_document.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace pelmo {

class PatternCache;

// One entry of a profile's "proxy-providers" with the proxies the core takes from it.
struct ProxyProvider {
    std::string name;
    std::string vehicle; // "HTTP", "File" or "Inline"
    std::string path;    // as the configuration gives it
    // The proxy entries after the provider's filters, with the names its override gives.
    Json proxies = Json::array();
    std::string error; // why nothing could be read, empty when it was
};

// Where provider files may be read from: the core's home directory and the directories of the
// SAFE_PATHS environment variable (separated by ':'). Relative paths are inside the home.
class ProviderPaths {
public:
    explicit ProviderPaths(std::string homeDir);

    // The absolute path of `path`, or "" when it lies outside every allowed directory.
    std::string resolve(const std::string &path) const;

private:
    std::string m_home;
    std::vector<std::string> m_roots;
};

// The proxy providers of a configuration, in its order. Network updates are not made: an
// "http" provider is read from the file at its path, where the last download left it. The
// providers' patterns come from `patterns`.
std::vector<ProxyProvider> readProxyProviders(const Json &config, const ProviderPaths &paths,
                                              PatternCache &patterns);

// What a provider keeps of a list of proxy entries: its "filter", "exclude-filter" and
// "exclude-type" applied, then the name changes of its "override".
Json selectProviderProxies(const Json &provider, const Json &proxies, PatternCache &patterns);

} // namespace pelmo
