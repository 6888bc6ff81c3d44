#pragma once

#include "action_line.h"
#include "config_document.h"
#include "job_runner.h"
#include "limit_report.h"
#include "provider_report.h"
#include "proxy_load.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace pelmo {

// The core's long jobs: reading a long request line, checking and reading back a profile,
// setting a configuration up and updating providers. They run one after another on a thread of
// their own (JobRunner), share what one job keeps for the next, and each spends a fixed
// allowance of work on patterns (pattern_limits.h). Each job hands its outcome to `done` on
// the thread that owns this object, in the order the jobs were started; the engine takes it in
// between two requests.
class CoreJobs {
public:
    // What a setup job hands back.
    struct SetupOutcome {
        std::string error;
        std::shared_ptr<const Json> config;
        std::string matchTarget = "DIRECT";
        std::string mode = "rule";
        std::string logLevel = "info";
        std::optional<int> mixedPort;
        Json selectedMap = Json::object();
        std::string testUrl;
        std::size_t proxyCount = 0;
        std::optional<LoadResult> load;
        ProviderReport providers;
        LimitReport report;
        Json journal; // the journal's entry, when there is a journal
    };
    // What an update job hands back. (The implicit destructor is noexcept; clang-tidy counts
    // the allocation inside the JSON value's destructor against it.)
    struct UpdateOutcome { // NOLINT(bugprone-exception-escape)
        LoadResult load;
        ProviderReport providers;
        LimitReport report;
        std::set<std::string> names;
        Json figures; // the job's, for the journal
    };
    // Provider updates asked for before their job began: they are read in one job, within one
    // allowance. The job takes the names when it begins; after that, later asks wait for a
    // batch of their own.
    struct UpdateBatch {
        std::mutex lock;
        std::set<std::string> names;
        bool begun = false;
    };
    // A profile's text read back: the text, or why not (`error`).
    struct ConfigText {
        std::string error;
        std::optional<std::string> text;
    };

    CoreJobs();
    ~CoreJobs();
    CoreJobs(const CoreJobs &) = delete;
    CoreJobs &operator=(const CoreJobs &) = delete;

    // The work each job's patterns may take; from the next job on.
    void setWork(std::uint64_t work);

    // Takes a request line apart (nothing when it is not an action).
    void readLine(QByteArray line, std::function<void(std::optional<ActionLine>)> done);
    // Checks a profile's text; a usable one is kept to be read back next (CheckedDocument).
    void validate(std::string document, std::function<void(std::string error)> done);
    // Reads the profile at `path` back as JSON text.
    void readConfig(std::string path, std::function<void(ConfigText)> done);
    // Checks a provider's text given beside its name ("providerName", "data"): the name and
    // why the text is not usable (empty when it is).
    void checkSideLoad(Json data, std::function<void(std::pair<std::string, std::string>)> done);
    // Sets the configuration of a setup's parameters up, its providers' files read under
    // `home`; with `journal`, the outcome carries the journal's entry.
    void setup(Json data, std::string home, bool journal, std::function<void(SetupOutcome)> done);
    // Reads the providers of `batch` again and builds the groups of the configuration in force.
    void update(std::shared_ptr<UpdateBatch> batch, std::string home,
                std::function<void(UpdateOutcome)> done);

private:
    // What the jobs share between them, on the job thread only.
    struct State;
    std::shared_ptr<State> m_state;
    JobRunner m_runner; // last: waits for the job at hand before the rest goes
};

} // namespace pelmo
