#pragma once

#include "config_document.h"
#include "connection_tracker.h"
#include "core_jobs.h"
#include "health_check.h"
#include "limit_report.h"
#include "mixed_proxy_server.h"
#include "provider_report.h"
#include "proxy_load.h"
#include "proxy_registry.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>

#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pelmo {

// The core's state and its answer to every action of the socket protocol.
//
// What takes long (reading a profile, setting a configuration up, updating providers) runs as
// a job (CoreJobs) on a thread of its own, one job after another; everything else is answered
// at once from the configuration in force, which a finished job replaces here, between two
// requests.
class CoreEngine : public QObject {
    Q_OBJECT
public:
    struct Reply {
        Json data;
        int code = 0; // 0 success, -1 error
        // The data as JSON text already written, in place of `data`.
        std::optional<std::string> dataText;
        // What the journal records of the action besides its method (see setJournal).
        Json journal;
    };
    // Actions answered later (jobs, delay tests) answer through this callback.
    using Respond = std::function<void(Reply)>;

    explicit CoreEngine(QObject *parent = nullptr);
    ~CoreEngine() override;

    void handle(const std::string &method, Json data, Respond respond);
    // Where the reply to a request read later goes, once its method and id are known.
    using Answer = std::function<Respond(const std::string &method, const std::string &id)>;
    // A request line too long to take apart on the answering thread: it is read on the job
    // thread in its turn, then handled as handle() does. Requests that would start a job wait
    // for it meanwhile, so jobs keep the order their requests came in; the others are
    // answered at once.
    void handleLine(QByteArray line, Answer answer);

    // Appends one JSON line per action to `path` (tests read which actions arrived and in what
    // order, and what each setup's job did). Configurations are recorded by digest, never in
    // the clear.
    void setJournal(std::string path) { m_journalPath = std::move(path); }
    // The work each job's patterns may take (pattern_limits.h); tests set less, to reach the
    // end of it with a small profile.
    void setJobWork(std::uint64_t work);

signals:
    // An AppMessage ({"type", "data"}) to push to the application.
    void message(const pelmo::Json &appMessage);
    void quitRequested();

private:
    struct UpdateRequests;
    struct Waiting;

    // Handles the request that came `at`-th.
    void dispatch(const std::string &method, Json data, Respond respond, std::uint64_t at);
    // Whether `method` starts a job.
    static bool startsJob(const std::string &method);

    void validate(std::string document, Respond respond);
    void getConfig(const std::string &path, Respond respond);
    void sideLoad(Json params, Respond respond);
    void setupConfig(Json data, Respond respond, std::uint64_t since);
    void applySetup(CoreJobs::SetupOutcome outcome, std::uint64_t since, const Respond &respond);
    void updateProvider(const std::string &name, Respond respond);
    void startUpdates();
    void applyUpdate(CoreJobs::UpdateOutcome outcome, const std::vector<Respond> &responders);
    void reportLoad(const LimitReport &report);
    Reply updateConfig(const Json &params);
    Reply changeProxy(const Json &params);
    struct Endpoint {
        std::string host;
        int port = 0;
    };
    // Where a delay test of a proxy (or of DIRECT, via the test URL) connects to.
    Endpoint endpointOf(const std::string &target, const std::string &testUrl) const;
    void testDelay(const Json &params, Respond respond);
    // Tests the members of the automatic groups and pushes each result as a "delay" message.
    void healthCheck(const std::string &defaultUrl);
    Reply updateGeoData(const Json &params);
    Reply startListener();
    // Takes `port` as the mixed port; a listener that runs moves there. False when it cannot.
    bool moveListener(int port);
    void logListenFailure(int port);
    MixedProxyServer::Route route(const std::string &host) const;
    void log(const std::string &level, const std::string &payload);
    void record(const std::string &method, const Json &entry) const;
    static int levelRank(const std::string &level);

    bool m_initialised = false;
    // Bumped by every applied configuration, so late test results of an older one are dropped.
    unsigned m_generation = 0;
    std::string m_homeDir;
    // The configuration in force: what the providers' and groups' reports and an update read.
    std::shared_ptr<const Json> m_config = std::make_shared<const Json>(Json::object());
    std::string m_matchTarget = "DIRECT"; // where the final MATCH rule sends traffic
    Json m_coreState = Json::object();
    std::string m_mode = "rule";
    std::string m_logLevel = "info";
    int m_mixedPort = 7890;
    bool m_logging = false;
    std::vector<ProviderSummary> m_providers;
    ProviderReport m_providerReport;
    ProxyRegistry m_registry;
    // Choices made while a setup runs, each with its place in the order of requests: the
    // configuration it brings in takes them after its own selections.
    std::vector<std::pair<std::uint64_t, std::pair<std::string, std::string>>> m_choices;
    std::uint64_t m_requests = 0;
    std::multiset<std::uint64_t> m_setupsRunning; // the request each running setup came with
    // Long lines being read on the job thread, and the job requests that came after them.
    int m_linesReading = 0;
    std::deque<Waiting> m_waiting;
    std::shared_ptr<UpdateRequests> m_updates; // provider updates waiting for their job
    ConnectionTracker m_tracker;
    MixedProxyServer m_server;
    HealthCheck m_healthCheck;
    std::string m_journalPath;
    CoreJobs m_jobs; // last: waits for the job at hand before the rest goes
};

} // namespace pelmo
