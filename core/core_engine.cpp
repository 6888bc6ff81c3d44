/*
 * Answers the requests of a proxy core's socket protocol and keeps the state they read. handle()
 * and handleLine() number each request by arrival and pass it to dispatch(), which answers at once
 * or hands slow work to m_jobs; the callbacks applySetup() and applyUpdate() then swap in the
 * finished result. The numbers let a setup that ends late put proxy choices made after it back on
 * top of its own. Connection events, delays and load reports leave as message() signals, while
 * route() gives the proxy server the chain for a connection.
 */
#include "core_engine.h"

#include "delay_probe.h"
#include "group_kinds.h"
#include "json_text.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace pelmo {

// A job request that came while a long line was read, waiting for it.
struct CoreEngine::Waiting {
    std::string method;
    Json data;
    Respond respond;
    // Its place in the order of arrival, kept so that a setup run later still counts from when it
    // was asked for.
    std::uint64_t at;
};

// Provider updates waiting for their job, and who asked for them.
struct CoreEngine::UpdateRequests {
    // Shared with the job: once handed over, names join it only under its lock and while it has
    // not begun.
    std::shared_ptr<CoreJobs::UpdateBatch> batch = std::make_shared<CoreJobs::UpdateBatch>();
    std::vector<Respond> responders;
};

namespace {

std::string text(const Json &data)
{
    return data.is_string() ? data.get<std::string>() : std::string();
}

// The second field of statm is the resident size in pages: 2560 pages of 4096 bytes give 10485760.
// When the file cannot be read, the answer is 0.
long long residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    long long resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// A list of names as a message carries it: the first fifty.
Json namesOf(const std::set<std::string> &names)
{
    constexpr std::size_t kMost = 50;
    Json out = Json::array();
    for (const auto &name : names) {
        if (out.size() == kMost)
            break;
        out.push_back(name);
    }
    return out;
}

} // namespace

CoreEngine::CoreEngine(QObject *parent)
    : QObject(parent)
    , m_tracker(this)
    , m_server(
          &m_tracker, [this](const std::string &host) { return route(host); }, this)
    , m_healthCheck(
          [this](const std::string &member, const std::string &url, int value) {
              if (value > 0)
                  m_registry.recordDelay(member, value);
              emit message({{"type", "delay"},
                            {"data", {{"name", member}, {"url", url}, {"value", value}}}});
          },
          this)
{
    connect(&m_tracker, &ConnectionTracker::opened, this, [this](const Json &info) {
        emit message({{"type", "request"}, {"data", info}});
        log("info", "[TCP] " + info["metadata"]["sourceIP"].get<std::string>() + " --> " +
                        info["metadata"]["host"].get<std::string>() +
                        info["metadata"]["destinationIP"].get<std::string>() + ":" +
                        info["metadata"]["destinationPort"].get<std::string>());
    });
    // Like a real core, a connection that cannot be made is a warning.
    connect(&m_tracker, &ConnectionTracker::dialFailure, this,
            [this](const Json &info, const std::string &error) {
                const Json &m = info["metadata"];
                const std::string host = m["host"].get<std::string>();
                const std::string chain = info["chains"].empty()
                                              ? std::string("DIRECT")
                                              : info["chains"].back().get<std::string>();
                log("warning",
                    "[TCP] dial " + chain + " (match " + info["rule"].get<std::string>() + ") " +
                        m["sourceIP"].get<std::string>() + " --> " +
                        (host.empty() ? m["destinationIP"].get<std::string>() : host) + ":" +
                        m["destinationPort"].get<std::string>() + " error: " + error);
            });
}

CoreEngine::~CoreEngine() = default;

void CoreEngine::setJobWork(std::uint64_t work)
{
    m_jobs.setWork(work);
}

// Adds the method to a copy, so the entry must be an object. The file is closed after each line,
// which writes the line out before the caller sends the reply.
void CoreEngine::record(const std::string &method, const Json &entry) const
{
    if (m_journalPath.empty())
        return;
    Json line = entry;
    line["method"] = method;
    std::ofstream out(m_journalPath, std::ios::app);
    out << line.dump() << '\n';
}

// Names the methods that dispatch() hands to m_jobs. A new job method must be added here too, or
// it would not wait for a long line being read and could overtake the job that line holds.
bool CoreEngine::startsJob(const std::string &method)
{
    return method == "validateConfig" || method == "getConfig" || method == "setupConfig" ||
           method == "updateExternalProvider" || method == "sideLoadExternalProvider";
}

void CoreEngine::handle(const std::string &method, Json data, Respond respond)
{
    const std::uint64_t at = ++m_requests;
    if (m_linesReading > 0 && startsJob(method)) {
        // A setup that waits counts as running: a choice made meanwhile comes after it.
        if (method == "setupConfig")
            m_setupsRunning.insert(at);
        m_waiting.push_back({method, std::move(data), std::move(respond), at});
        return;
    }
    dispatch(method, std::move(data), std::move(respond), at);
}

// The number is taken before the line is read, so the request keeps its place however long the
// reading takes. The reply callback can only be made afterwards, from the method and id found.
void CoreEngine::handleLine(QByteArray line, Answer answer)
{
    const std::uint64_t at = ++m_requests;
    // It may be a setup: a choice made while it is read comes after it.
    m_setupsRunning.insert(at);
    ++m_linesReading;
    m_jobs.readLine(std::move(line),
                    [this, at, answer = std::move(answer)](std::optional<ActionLine> action) {
                        --m_linesReading;
                        if (action) {
                            dispatch(action->method, std::move(action->data),
                                     answer(action->method, action->id), at);
                        } else {
                            std::fprintf(stderr, "dropped a malformed action line\n");
                        }
                        // Erases one entry, not every equal one: if the line was a setup,
                        // setupConfig() has added the same number again, and that entry must stay
                        // until applySetup(). For request 7 the set goes from {7} to {7, 7} and
                        // back to {7}.
                        m_setupsRunning.erase(m_setupsRunning.find(at));
                        // Runs the held requests in the order they were queued. A malformed line
                        // gets here too, so it cannot leave them waiting.
                        while (m_linesReading == 0 && !m_waiting.empty()) {
                            Waiting waiting = std::move(m_waiting.front());
                            m_waiting.pop_front();
                            dispatch(waiting.method, std::move(waiting.data),
                                     std::move(waiting.respond), waiting.at);
                            // The entry handle() made gives way to the one setupConfig() has just
                            // added, with no gap in which a choice would go unrecorded.
                            if (waiting.method == "setupConfig")
                                m_setupsRunning.erase(m_setupsRunning.find(waiting.at));
                        }
                    });
}

// Wraps the responder for the journal first, then routes the request. Job methods and the delay
// test return early, as their reply may come later; the rest fill in one Reply, sent at the end.
void CoreEngine::dispatch(const std::string &method, Json data, Respond respond, std::uint64_t at)
{
    if (!m_journalPath.empty() && (method == "updateConfig" || method == "setState" ||
                                   method == "updateGeoData" || method == "changeProxy")) {
        respond = [this, method, params = decodeParams(data),
                   respond = std::move(respond)](Reply reply) {
            record(method, {{"data", params}, {"reply", reply.data}});
            respond(std::move(reply));
        };
    } else if (!m_journalPath.empty() && method == "getConfig") {
        // The path of the file read, not what it holds.
        respond = [this, method, path = text(data), respond = std::move(respond)](Reply reply) {
            record(method, {{"data", path}});
            respond(std::move(reply));
        };
    } else if (!m_journalPath.empty() && method != "asyncTestDelay") {
        // These leave what the reply brings in its journal field, or just their name. The line is
        // written as the reply goes out, so a job is recorded when it ends. Delay tests are not
        // recorded.
        respond = [this, method, respond = std::move(respond)](Reply reply) {
            record(method, reply.journal.is_object() ? reply.journal : Json::object());
            respond(std::move(reply));
        };
    }
    if (method == "asyncTestDelay") {
        testDelay(decodeParams(data), std::move(respond));
        return;
    }
    if (method == "validateConfig") {
        validate(text(data), std::move(respond));
        return;
    }
    if (method == "getConfig") {
        getConfig(text(data), std::move(respond));
        return;
    }
    if (method == "setupConfig") {
        setupConfig(std::move(data), std::move(respond), at);
        return;
    }
    if (method == "updateExternalProvider") {
        updateProvider(text(data), std::move(respond));
        return;
    }
    if (method == "sideLoadExternalProvider") {
        sideLoad(std::move(data), std::move(respond));
        return;
    }
    Reply reply{true, 0};
    if (method == "initClash") {
        const auto params = decodeParams(data);
        m_homeDir = params.is_object() ? params.value("home-dir", std::string()) : std::string();
        m_initialised = true;
        log("info", "core initialised");
    } else if (method == "getIsInit") {
        reply.data = m_initialised;
    } else if (method == "forceGc" || method == "flushFakeIP" || method == "flushDnsCache") {
        reply.data = true;
    } else if (method == "updateConfig") {
        reply = updateConfig(decodeParams(data));
    } else if (method == "getProxies") {
        reply.dataText = m_registry.proxiesAnswer();
    } else if (method == "changeProxy") {
        reply = changeProxy(decodeParams(data));
    } else if (method == "getTraffic") {
        // The counters go as a string holding JSON. Reading them starts a new sample, so two
        // readers would split the traffic between them.
        reply.data = m_tracker.takeSample().dump();
    } else if (method == "getTotalTraffic") {
        reply.data = m_tracker.totals().dump();
    } else if (method == "resetTraffic") {
        m_tracker.resetTotals();
    } else if (method == "getConnections") {
        reply.data = m_tracker.connectionsJson().dump();
    } else if (method == "closeConnections") {
        m_tracker.closeAll();
    } else if (method == "closeConnection") {
        m_tracker.close(text(data));
    } else if (method == "getExternalProviders") {
        reply.data = m_providerReport.listText();
    } else if (method == "getExternalProvider") {
        reply.data = m_providerReport.entryText(text(data));
    } else if (method == "updateGeoData") {
        reply = updateGeoData(decodeParams(data));
    } else if (method == "startLog") {
        m_logging = true;
    } else if (method == "stopLog") {
        m_logging = false;
    } else if (method == "startListener") {
        reply = startListener();
    } else if (method == "stopListener") {
        m_server.close();
    } else if (method == "getMemory") {
        reply.data = std::to_string(residentBytes());
    } else if (method == "setState") {
        m_coreState = decodeParams(data);
    } else if (method == "shutdown") {
        emit quitRequested();
    } else {
        reply = {"unsupported action " + method, -1};
    }
    respond(std::move(reply));
}

void CoreEngine::validate(std::string document, Respond respond)
{
    m_jobs.validate(std::move(document), [respond = std::move(respond)](std::string error) {
        respond({std::move(error), 0});
    });
}

// A failed read answers with code -1, since a code 0 reply carries the file's content and an error
// text could be taken for it.
void CoreEngine::getConfig(const std::string &path, Respond respond)
{
    m_jobs.readConfig(path, [respond = std::move(respond)](CoreJobs::ConfigText read) {
        if (read.text)
            respond({nullptr, 0, std::move(read.text)});
        else
            respond({std::move(read.error), -1});
    });
}

// The job checks the data, but the name is looked up only when it is done, in the provider report
// in force by then, which a setup finished meanwhile may have replaced.
void CoreEngine::sideLoad(Json data, Respond respond)
{
    m_jobs.checkSideLoad(std::move(data), [this, respond = std::move(respond)](
                                              const std::pair<std::string, std::string> &outcome) {
        const auto &[name, error] = outcome;
        if (!error.empty())
            respond({error, 0});
        else
            respond({m_providerReport.contains(name) ? "" : "provider " + name + " not found", 0});
    });
}

// The number goes into m_setupsRunning before the job is queued, so that changeProxy() notes
// choices made from here on. applySetup() takes it out again, whether the setup worked or not.
void CoreEngine::setupConfig(Json data, Respond respond, std::uint64_t since)
{
    m_setupsRunning.insert(since);
    m_jobs.setup(std::move(data), m_homeDir, !m_journalPath.empty(),
                 [this, since, respond = std::move(respond)](CoreJobs::SetupOutcome outcome) {
                     applySetup(std::move(outcome), since, respond);
                 });
}

// A failed setup returns before anything is replaced, so the old configuration stays in force. The
// answer helper moves the journal out of the outcome and may therefore run only once.
void CoreEngine::applySetup(CoreJobs::SetupOutcome outcome, std::uint64_t since,
                            const Respond &respond)
{
    m_setupsRunning.erase(m_setupsRunning.find(since));
    const auto answer = [&](const std::string &error) {
        if (outcome.journal.is_object())
            outcome.journal["reply"] = error;
        respond({error, 0, std::nullopt, std::move(outcome.journal)});
    };
    if (!outcome.error.empty()) {
        answer(outcome.error);
        return;
    }
    m_config = std::move(outcome.config);
    m_matchTarget = std::move(outcome.matchTarget);
    m_providers = std::move(outcome.load->providers);
    m_providerReport = std::move(outcome.providers);
    m_registry = std::move(outcome.load->registry);
    m_registry.applySelections(outcome.selectedMap);
    // Choices made while the setup ran come after the ones it brought.
    for (const auto &[at, choice] : m_choices) {
        // With setup 5 and choices 4 and 7, only 7 is replayed: request 4 came before the setup,
        // whose own selections win.
        if (at > since)
            m_registry.select(choice.first, choice.second);
    }
    // A noted choice matters only to a running setup that came before it. With setup 6 still
    // running, choice 5 goes and 7 stays; with none running the limit is the latest request
    // number, which clears the list.
    const std::uint64_t oldest = m_setupsRunning.empty() ? m_requests : *m_setupsRunning.begin();
    std::erase_if(m_choices, [oldest](const auto &choice) { return choice.first <= oldest; });
    m_mode = std::move(outcome.mode);
    m_logLevel = std::move(outcome.logLevel);
    // As a real core does, a running listener follows the configuration's port.
    if (outcome.mixedPort && !moveListener(*outcome.mixedPort))
        logListenFailure(*outcome.mixedPort);
    // From here on a delay test begun under the old configuration no longer writes into the
    // registry, where its name may now mean another server.
    ++m_generation;
    for (const auto &provider : m_providers) {
        if (!provider.error.empty())
            log("warning", "[Provider] " + provider.name + " pull error: " + provider.error);
    }
    reportLoad(outcome.report);
    log("info", "configuration applied: " + std::to_string(outcome.proxyCount) + " proxies");
    healthCheck(outcome.testUrl);
    for (const auto &provider : m_providers)
        emit message({{"type", "loaded"}, {"data", provider.name}});
    answer("");
}

// The message gives at most fifty names of each kind but the full counts: 120 groups arrive as 50
// names and a groupCount of 120.
void CoreEngine::reportLoad(const LimitReport &report)
{
    for (const auto &line : report.lines())
        log("warning", line);
    if (report.groups().empty() && report.providers().empty())
        return;
    // Told whether or not the log streams: the application names the groups to the user.
    emit message({{"type", "limit"},
                  {"data",
                   {{"groups", namesOf(report.groups())},
                    {"groupCount", report.groups().size()},
                    {"providers", namesOf(report.providers())},
                    {"providerCount", report.providers().size()}}}});
}

// The first request makes a batch and queues startUpdates(); later ones join it until its job has
// begun, and after that a new batch is opened.
void CoreEngine::updateProvider(const std::string &name, Respond respond)
{
    if (!m_providerReport.contains(name)) {
        respond({"provider " + name + " not found", 0});
        return;
    }
    if (m_updates) {
        const std::lock_guard guard(m_updates->batch->lock);
        // A begun job may have read its names already, so one added now could be missed.
        if (!m_updates->batch->begun) {
            m_updates->batch->names.insert(name);
            m_updates->responders.push_back(std::move(respond));
            return;
        }
    }
    m_updates = std::make_shared<UpdateRequests>();
    m_updates->batch->names.insert(name);
    m_updates->responders.push_back(std::move(respond));
    // Started once the requests that came with this one are in: "update all" asks for every
    // provider at once, and they are read in one job.
    QMetaObject::invokeMethod(this, &CoreEngine::startUpdates, Qt::QueuedConnection);
}

void CoreEngine::startUpdates()
{
    auto requests = m_updates;
    if (!requests)
        return;
    m_jobs.update(requests->batch, m_homeDir, [this, requests](CoreJobs::UpdateOutcome outcome) {
        // Clears only its own batch: one opened meanwhile still waits for its job and must go on
        // taking names.
        if (m_updates == requests)
            m_updates.reset();
        applyUpdate(std::move(outcome), requests->responders);
    });
}

// Mode, port and match target are not touched, and m_generation stays as it is, so a delay test
// under way still records its result.
void CoreEngine::applyUpdate(CoreJobs::UpdateOutcome outcome,
                             const std::vector<Respond> &responders)
{
    // An update past the bounds of groups leaves the configuration in force as it was.
    if (!outcome.load.error.empty()) {
        for (const auto &respond : responders)
            respond({outcome.load.error, 0, std::nullopt, {{"job", outcome.figures}}});
        return;
    }
    // What each selector had chosen, and the delays tested, stay.
    const Json chosen = m_registry.selections();
    // Selections and delays come from the old registry, so both are carried over before it is
    // overwritten.
    outcome.load.registry.applySelections(chosen);
    outcome.load.registry.keepDelaysOf(m_registry);
    m_registry = std::move(outcome.load.registry);
    m_providers = std::move(outcome.load.providers);
    m_providerReport = std::move(outcome.providers);
    reportLoad(outcome.report);
    for (const auto &respond : responders)
        respond({"", 0, std::nullopt, {{"job", outcome.figures}}});
    for (const auto &name : outcome.names)
        emit message({{"type", "loaded"}, {"data", name}});
}

// Collects one probe per proxy, not per group. A member of two automatic groups is tested once,
// with the first group's URL, or the default when that group has none.
void CoreEngine::healthCheck(const std::string &defaultUrl)
{
    std::deque<HealthCheck::Probe> probes;
    std::set<std::string> probed;
    for (const auto &group : m_registry.groups()) {
        if (!isAutomatic(group.type))
            continue;
        const auto url = group.testUrl.value_or(defaultUrl);
        for (const auto &member : group.members) {
            const auto *proxy = m_registry.findProxy(member);
            if (!proxy || !probed.insert(member).second)
                continue;
            probes.push_back({member, url, proxy->server, proxy->port});
        }
    }
    m_healthCheck.start(std::move(probes));
}

CoreEngine::Endpoint CoreEngine::endpointOf(const std::string &target,
                                            const std::string &testUrl) const
{
    if (const auto *proxy = m_registry.findProxy(target))
        return {proxy->server, proxy->port};
    if (target == "DIRECT") {
        // A direct test reaches the test URL's own server.
        const QUrl url(QString::fromStdString(testUrl));
        // The scheme's port counts only when the URL names none: https gives 443 and any other
        // scheme 80, but a URL with :8443 after its host gives 8443.
        const int port = url.port(url.scheme() == QStringLiteral("https") ? 443 : 80);
        return {url.host().toStdString(), port};
    }
    return {};
}

// A group is tested through the entry at the front of its chain. The delay is recorded under that
// entry, while the reply names what was asked for, so the caller can match it to the request.
void CoreEngine::testDelay(const Json &params, Respond respond)
{
    const auto name = params.is_object() ? params.value("proxy-name", std::string()) : "";
    const auto url = params.is_object() ? params.value("test-url", std::string()) : "";
    const int limit = params.is_object() ? params.value("timeout", 5000) : 5000;
    std::string target = name;
    if (const auto *group = m_registry.findGroup(name))
        target = m_registry.chainFrom(group->name).front();
    const auto endpoint = endpointOf(target, url);
    const auto generation = m_generation;
    DelayProbe::start(
        endpoint.host, endpoint.port, limit,
        [=, this, respond = std::move(respond)](int value) {
            if (value > 0 && generation == m_generation)
                m_registry.recordDelay(target, value);
            respond({Json{{"name", name}, {"url", url}, {"value", value}}.dump(), 0});
        },
        this);
}

CoreEngine::Reply CoreEngine::updateGeoData(const Json &params)
{
    const auto name = params.is_object() ? params.value("geo-name", std::string()) : "";
    // Only files directly inside the home directory the application gave are touched.
    if (m_homeDir.empty())
        return {"core is not initialised", 0};
    // A slash or a dot name would point outside the home directory or at a directory, so "../x"
    // and "." are both refused.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return {"invalid geodata name", 0};
    const QString path =
        QDir(QString::fromStdString(m_homeDir)).filePath(QString::fromStdString(name));
    // Existence is tested before opening, because ReadWrite would create a missing file.
    QFile file(path);
    if (!file.exists())
        return {"open " + path.toStdString() + ": no such file or directory", 0};
    // Nothing is downloaded here; the file is refreshed in place.
    if (!file.open(QIODevice::ReadWrite))
        return {"update " + name + ": permission denied", 0};
    file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
    log("info", "geodata " + name + " updated");
    return {"", 0};
}

// With the listener stopped, the port is only noted for startListener() to use. It is stored after
// a move has worked, so a refused move leaves m_mixedPort at the old value.
bool CoreEngine::moveListener(int port)
{
    if (port == m_mixedPort)
        return true;
    // A port that cannot be taken leaves the listener where it was.
    if (m_server.isListening() && !m_server.moveTo(static_cast<quint16>(port)))
        return false;
    m_mixedPort = port;
    return true;
}

void CoreEngine::logListenFailure(int port)
{
    log("error",
        "start mixed listener at 127.0.0.1:" + std::to_string(port) + " failed: address in use");
}

CoreEngine::Reply CoreEngine::startListener()
{
    if (!m_server.listen(static_cast<quint16>(m_mixedPort))) {
        logListenFailure(m_mixedPort);
        return {false, 0};
    }
    log("info", "Mixed(http+socks) proxy listening at: 127.0.0.1:" + std::to_string(m_mixedPort));
    return {true, 0};
}

// The host is ignored: the mode alone picks the chain. A mode other than direct and global, even
// an unknown one, goes by the match target.
MixedProxyServer::Route CoreEngine::route(const std::string &) const
{
    if (m_mode == "direct")
        return {{"DIRECT"}, "Direct", ""};
    if (m_mode == "global")
        return {m_registry.chainFrom("GLOBAL"), "Global", ""};
    return {m_registry.chainFrom(m_matchTarget), "Match", ""};
}

// An unknown level counts as info, whether it is a message's or the configured one.
int CoreEngine::levelRank(const std::string &level)
{
    static const std::map<std::string, int> ranks{
        {"debug", 0}, {"info", 1}, {"warning", 2}, {"error", 3}, {"silent", 4}};
    auto it = ranks.find(level);
    return it == ranks.end() ? 1 : it->second;
}

// At level warning (2) an info line (1) is dropped and an error (3) goes out. Until startLog,
// nothing is sent.
void CoreEngine::log(const std::string &level, const std::string &payload)
{
    if (!m_logging || m_logLevel == "silent" || levelRank(level) < levelRank(m_logLevel))
        return;
    emit message({{"type", "log"}, {"data", {{"LogLevel", level}, {"Payload", payload}}}});
}

// The choice applies at once to the registry in force. While a setup is on its way it is noted as
// well, since applySetup() will replace that registry.
CoreEngine::Reply CoreEngine::changeProxy(const Json &params)
{
    if (!params.is_object())
        return {"invalid parameters", 0};
    const auto group = params.value("group-name", std::string());
    const auto proxy = params.value("proxy-name", std::string());
    const auto error = m_registry.select(group, proxy);
    if (error.empty()) {
        log("info", "[" + group + "] selected " + proxy);
        // When the request came through handle(), m_requests is still its own number, which
        // applySetup() compares with the setup's.
        if (!m_setupsRunning.empty())
            m_choices.push_back({m_requests, {group, proxy}});
    }
    return {error, 0};
}

// A key left out keeps its present value. The port comes first because it is the step that can be
// refused; mode and level change only once it is settled.
CoreEngine::Reply CoreEngine::updateConfig(const Json &params)
{
    if (!params.is_object())
        return {"update parameters are not an object", 0};
    // A refused update changes nothing: the core keeps the values it had.
    const int port = params.value("mixed-port", m_mixedPort);
    if (!moveListener(port))
        return {"listen 127.0.0.1:" + std::to_string(port) + ": address in use", 0};
    m_mode = params.value("mode", m_mode);
    m_logLevel = params.value("log-level", m_logLevel);
    return {"", 0};
}

} // namespace pelmo
