#pragma once

#include "config_document.h"
#include "content_digest.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace pelmo {

struct LoadContext;

// One entry of a profile's "proxy-providers" with the proxies the core takes from it.
struct ProxyProvider {
    std::string name;
    std::string vehicle; // "HTTP", "File" or "Inline"
    std::string path;    // as the configuration gives it
    // The proxy entries after the provider's filters, with the names its override gives.
    Json proxies = Json::array();
    std::string error; // why nothing could be read, empty when it was
    // What the entry and its source said when it was read: the same digest gives the same
    // proxies, so a read that finds it again keeps them without matching a pattern.
    Digest digest{};
    // One of its own patterns went past a limit: it lacks what that pattern would have given
    // (and is selected again by the next job, never kept).
    bool pastLimit = false;
    // The uses of patterns selecting took, in order: a job that keeps the proxies takes their
    // work from its allowance again, as a job selecting anew would.
    struct Use {
        std::string pattern;
        std::size_t texts = 0;
        std::uint64_t work = 0; // compiling aside
    };
    std::vector<Use> uses;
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

// A provider as its source gives it, before its filters.
struct ProviderSource {
    ProxyProvider provider; // name, vehicle, path, error and digest
    std::string text;       // a file's content, read but not yet parsed
    Json proxies = Json::array();
};

// Reads the provider `name` of a configuration: an "inline" one from its "payload", the others
// from the file at their "path" (an "http" one where its last download was left; nothing is
// downloaded). A file is read, not parsed: parseProviderSource() does that once the digest
// says the proxies are needed.
ProviderSource readProviderSource(const std::string &name, const Json &entry,
                                  const ProviderPaths &paths);
// Parses a file's text into the source's proxies (an error goes to the provider).
void parseProviderSource(ProviderSource &source);

// What a provider keeps of its source's proxies: its "filter", "exclude-filter" and
// "exclude-type" applied, then the name changes of its "override". Each pattern decides over
// the provider's names in one use of the job; one past a limit takes nothing it decided.
ProxyProvider selectProviderProxies(const Json &entry, ProviderSource source, LoadContext &job);

// Takes what selecting `kept` took from the job's allowance, where the job stands now, without
// selecting again; false (and nothing taken) when a use of it would go past the limit here.
bool retakeSelection(const ProxyProvider &kept, LoadContext &job);

} // namespace pelmo
