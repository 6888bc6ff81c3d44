#include "core_engine.h"

#include "action_line.h"
#include "delay_probe.h"
#include "group_bounds.h"
#include "json_text.h"
#include "load_context.h"
#include "models/record/json_text_shape.h"
#include "models/record/json_value.h"
#include "pattern/name_pattern.h"
#include "pattern/pattern_limits.h"
#include "tree_budget.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <unistd.h>

namespace pelmo {

// What the jobs share between them: the configuration in force as the jobs see it (a setup
// that ends sets it before the engine takes it in), what loads keep from one to the next, and
// the profile last checked. Touched on the job thread only.
struct CoreEngine::JobState {
    std::shared_ptr<const Json> config = std::make_shared<const Json>(Json::object());
    LoadCache cache;
    CheckedDocument checked;
    ProviderReport providers;
    std::uint64_t jobWork = pattern::kJobWork;
};

// What a setup job hands back.
struct CoreEngine::SetupOutcome {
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

// What an update job hands back. (The implicit destructor is noexcept; clang-tidy counts the
// allocation inside the JSON value's destructor against it.)
struct CoreEngine::UpdateOutcome { // NOLINT(bugprone-exception-escape)
    LoadResult load;
    ProviderReport providers;
    LimitReport report;
    std::set<std::string> names;
    Json figures; // the job's, for the journal
};

// A job request that came while a long line was read, waiting for it.
struct CoreEngine::Waiting {
    std::string method;
    Json data;
    Respond respond;
    std::uint64_t at;
};

// Provider updates asked for before their job began: they are read in one job, within one
// budget. The names are taken by the job thread when it begins; after that, later asks wait
// for a batch of their own.
struct CoreEngine::UpdateBatch {
    std::mutex lock;
    std::set<std::string> names;
    bool begun = false;
    std::vector<Respond> responders; // engine thread only
};

namespace {

// Parameter records arrive as a JSON text inside "data".
Json decodeParams(const Json &data)
{
    if (data.is_string()) {
        auto parsed = parseJsonText(data.get_ref<const std::string &>());
        return parsed.is_discarded() ? Json() : parsed;
    }
    return data;
}

std::string text(const Json &data)
{
    return data.is_string() ? data.get<std::string>() : std::string();
}

long long residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    long long resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// A job that built and let go of a large tree gives the memory back to the system, and the
// machine code of the patterns it compiled: the core would otherwise keep the peak of its
// largest setup for as long as it runs.
void releaseFreedMemory()
{
    pattern::releaseUnusedCode();
    malloc_trim(0);
}

// What the core keeps of a configuration it runs: what it reports of providers and what an
// update builds again. The rest (rules, DNS, settings the core does not read) goes with the
// setup's parameters.
std::shared_ptr<const Json> keptOf(Json &config)
{
    Json kept = Json::object();
    for (const char *key : {"proxies", "proxy-groups", "proxy-providers", "rule-providers"}) {
        if (const auto found = config.find(key); found != config.end())
            kept[key] = std::move(*found);
    }
    return std::make_shared<const Json>(std::move(kept));
}

// Where traffic goes: the target of the final MATCH rule, the catch-all of a profile.
std::string matchTargetOf(const Json &config)
{
    const auto rules = config.find("rule");
    if (rules == config.end() || !rules->is_array() || rules->empty() || !rules->back().is_string())
        return "DIRECT";
    const auto &rule = rules->back().get_ref<const std::string &>();
    const auto comma = rule.rfind(',');
    if (rule.rfind("MATCH", 0) == 0 && comma != std::string::npos)
        return rule.substr(comma + 1);
    return "DIRECT";
}

// The journal's record of a setup: the parameters by digest, the configuration's rules and
// its settings but its long lists.
Json setupJournal(const record::JsonValue &params)
{
    Json entry{{"method", "setupConfig"}};
    entry["digest"] =
        QCryptographicHash::hash(QByteArray::fromStdString(params.dump()), QCryptographicHash::Md5)
            .toHex()
            .toStdString();
    const record::JsonValue config = params.isObject() ? params.find("config") : params;
    if (!config.isObject())
        return entry;
    static const std::set<std::string_view> kLong{
        "proxies", "proxy-groups", "proxy-providers", "rule-providers", "rule", "rules"};
    entry["mixed-port"] = config.find("mixed-port").tree();
    entry["rules"] = config.find("rule").tree();
    Json settings = Json::object();
    config.forEachMember([&settings](std::string_view key, const record::JsonValue &value) {
        if (!kLong.contains(key))
            settings[std::string(key)] = value.tree();
    });
    entry["config"] = std::move(settings);
    return entry;
}

// Whether the groups of a configuration's text list no more members than all groups may:
// counted where they stand, before any tree of them is built.
bool listedWithinBounds(const record::JsonValue &groups)
{
    MemberCount count;
    if (!groups.isArray())
        return true;
    groups.forEachItem([&count](const record::JsonValue &group) {
        const record::JsonValue listed = group.isObject() ? group.find("proxies") : group;
        if (!listed.isArray() || !count.withinBounds())
            return;
        listed.forEachItem([&count](const record::JsonValue &member) {
            count.add(member.isString() ? member.string().size() : 0);
        });
    });
    return count.withinBounds();
}

// A setup's parameters as the core takes them: the configuration with what the core reads of
// it and nothing else (its lists of proxies, groups and providers, the switches it follows and
// the last of its rules), read from their text without a tree of the rest. A profile may carry
// millions of nodes under keys no part of the core looks at. Null when the text is not a JSON
// object or would build past what its size allows, or when its groups list more members than
// all groups may (`error` says so: no tree of them is built); `journal` gets the journal's
// record.
Json setupParamsOf(const Json &data, Json *journal, std::string &error)
{
    static const std::set<std::string_view> kRead{
        "proxies", "proxy-groups", "proxy-providers", "rule-providers",
        "mode",    "log-level",    "mixed-port"};
    if (!data.is_string())
        return data;
    const std::string &text = data.get_ref<const std::string &>();
    const record::JsonTextShape shape = record::shapeOf(text);
    if (estimatedJsonTree(shape) > TreeBudget::limitFor(text.size()))
        return nullptr;
    record::JsonDocument document;
    Json params = Json::object();
    try {
        const record::JsonValue root = document.parse(text, shape);
        if (journal)
            *journal = setupJournal(root);
        if (!root.isObject())
            return nullptr;
        root.forEachMember([&](std::string_view key, const record::JsonValue &value) {
            if (key != "config" || !value.isObject()) {
                params[std::string(key)] = value.tree();
                return;
            }
            Json config = Json::object();
            value.forEachMember([&](std::string_view name, const record::JsonValue &item) {
                if (name == "proxy-groups" && !listedWithinBounds(item)) {
                    error = membersPastBounds();
                    return;
                }
                if (kRead.contains(name)) {
                    config[std::string(name)] = item.tree();
                } else if (name == "rule" && item.isArray()) {
                    Json last = Json::array();
                    item.forEachItem([&last](const record::JsonValue &rule) {
                        last = Json::array({rule.tree()});
                    });
                    config["rule"] = std::move(last);
                }
            });
            params["config"] = std::move(config);
        });
    } catch (const std::exception &) {
        return nullptr;
    }
    return params;
}

// What the journal says of a job: how many providers it selected from, how many matches its
// patterns ran with how many steps of the engine, how many patterns it compiled, and how much
// of its allowance of work it took.
Json jobFigures(const LoadContext &job)
{
    return {{"providerSelections", job.providerSelections},
            {"matches", job.budget.matches()},
            {"steps", job.budget.steps()},
            {"compiled", job.patterns.compiled()},
            {"work", job.budget.spent()}};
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
    , m_jobState(std::make_shared<JobState>())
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
    auto state = m_jobState;
    m_jobs.run([state, work] { return state->jobWork = work; }, [](std::uint64_t) {});
}

namespace {

// What a job's patterns may take: `work`, and floors in the proportion of the core's own.
LoadContext jobOf(std::uint64_t work)
{
    const auto floors = static_cast<std::uint64_t>(static_cast<long double>(work) *
                                                   pattern::kJobFloorWork / pattern::kJobWork);
    return LoadContext(work, std::min(floors, pattern::kJobFloorWork));
}

} // namespace

void CoreEngine::record(const std::string &method, const Json &entry) const
{
    if (m_journalPath.empty())
        return;
    Json line = entry;
    line["method"] = method;
    std::ofstream out(m_journalPath, std::ios::app);
    out << line.dump() << '\n';
}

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

void CoreEngine::handleLine(QByteArray line, Answer answer)
{
    const std::uint64_t at = ++m_requests;
    // It may be a setup: a choice made while it is read comes after it.
    m_setupsRunning.insert(at);
    ++m_linesReading;
    m_jobs.run(
        [line = std::move(line)]() mutable {
            const auto size = static_cast<std::size_t>(line.size());
            line.reserve(line.size() + qsizetype(simdjson::SIMDJSON_PADDING));
            simdjson::dom::parser parser;
            std::optional<ActionLine> action = readActionLine(line.constData(), size, parser);
            line = QByteArray();
            return action;
        },
        [this, at, answer = std::move(answer)](std::optional<ActionLine> action) {
            --m_linesReading;
            if (action) {
                dispatch(action->method, std::move(action->data),
                         answer(action->method, action->id), at);
            } else {
                std::fprintf(stderr, "dropped a malformed action line\n");
            }
            m_setupsRunning.erase(m_setupsRunning.find(at));
            while (m_linesReading == 0 && !m_waiting.empty()) {
                Waiting waiting = std::move(m_waiting.front());
                m_waiting.pop_front();
                dispatch(waiting.method, std::move(waiting.data), std::move(waiting.respond),
                         waiting.at);
                if (waiting.method == "setupConfig")
                    m_setupsRunning.erase(m_setupsRunning.find(waiting.at));
            }
        });
}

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
    auto state = m_jobState;
    m_jobs.run(
        [state, document = std::move(document)]() mutable -> Reply {
            try {
                Json tree = parseConfigDocument(document);
                std::string error = validateConfig(tree);
                // A usable profile is read back from its file next (see CheckedDocument).
                if (error.empty())
                    state->checked.keep(std::move(document), std::move(tree));
                return {std::move(error), 0};
            } catch (const std::exception &error) {
                return {error.what(), 0};
            }
        },
        [this, state, respond = std::move(respond)](Reply reply) {
            respond(std::move(reply));
            // Written once this reply is out, while the application saves the profile.
            m_jobs.run(
                [state] {
                    state->checked.prepare();
                    releaseFreedMemory();
                    return true;
                },
                [](bool) {});
        });
}

void CoreEngine::getConfig(const std::string &path, Respond respond)
{
    auto state = m_jobState;
    m_jobs.run(
        [state, path]() -> Reply {
            QFile file(QString::fromStdString(path));
            if (!file.open(QIODevice::ReadOnly))
                return {"open " + path + ": no such file or directory", -1};
            const std::string content = file.readAll().toStdString();
            if (std::optional<std::string> checked = state->checked.take(content))
                return {nullptr, 0, std::move(checked)};
            try {
                std::string answer = parseConfigDocument(content).dump();
                releaseFreedMemory();
                return {nullptr, 0, std::move(answer)};
            } catch (const std::exception &error) {
                return {std::string(error.what()), -1};
            }
        },
        std::move(respond));
}

void CoreEngine::sideLoad(Json data, Respond respond)
{
    m_jobs.run(
        [data = std::move(data)]() -> std::pair<std::string, std::string> {
            const auto params = decodeParams(data);
            const auto name =
                params.is_object() ? params.value("providerName", std::string()) : std::string();
            try {
                parseConfigDocument(params.is_object() ? params.value("data", std::string())
                                                       : std::string());
                return {name, ""};
            } catch (const std::exception &error) {
                return {name, error.what()};
            }
        },
        [this, respond = std::move(respond)](const std::pair<std::string, std::string> &outcome) {
            const auto &[name, error] = outcome;
            if (!error.empty())
                respond({error, 0});
            else
                respond(
                    {m_providerReport.contains(name) ? "" : "provider " + name + " not found", 0});
        });
}

void CoreEngine::setupConfig(Json data, Respond respond, std::uint64_t since)
{
    m_setupsRunning.insert(since);
    auto state = m_jobState;
    const std::string home = m_homeDir;
    const bool journal = !m_journalPath.empty();
    m_jobs.run(
        [state, home, journal, data = std::move(data)]() mutable {
            SetupOutcome outcome;
            Json params = setupParamsOf(data, journal ? &outcome.journal : nullptr, outcome.error);
            data = Json();
            if (!outcome.error.empty())
                return outcome;
            if (!params.is_object() || !params.contains("config") ||
                !params["config"].is_object()) {
                outcome.error = "setup parameters carry no configuration";
                return outcome;
            }
            Json &config = params["config"];
            outcome.error = validateConfig(config);
            if (!outcome.error.empty())
                return outcome;
            outcome.matchTarget = matchTargetOf(config);
            outcome.mode = config.value("mode", std::string("rule"));
            outcome.logLevel = config.value("log-level", std::string("info"));
            if (config.contains("mixed-port") && config["mixed-port"].is_number_integer())
                outcome.mixedPort = config["mixed-port"].get<int>();
            outcome.selectedMap = params.value("selected-map", Json::object());
            outcome.testUrl = params.value("test-url", std::string());
            outcome.proxyCount = listOf(config, "proxies").size();
            outcome.config = keptOf(config);
            params = Json();
            {
                LoadContext job = jobOf(state->jobWork);
                outcome.load = loadProxies(*outcome.config, ProviderPaths(home), std::nullopt,
                                           state->cache, job);
                outcome.report = std::move(job.report);
                if (journal)
                    outcome.journal["job"] = jobFigures(job);
            }
            if (!outcome.load->error.empty()) {
                outcome.error = std::move(outcome.load->error);
                outcome.load.reset();
                releaseFreedMemory();
                return outcome;
            }
            state->config = outcome.config;
            state->providers = ProviderReport(*outcome.config, outcome.load->providers,
                                              QDateTime::currentDateTimeUtc());
            outcome.providers = state->providers;
            releaseFreedMemory();
            return outcome;
        },
        [this, since, respond = std::move(respond)](SetupOutcome outcome) {
            applySetup(std::move(outcome), since, respond);
        });
}

void CoreEngine::applySetup(SetupOutcome outcome, std::uint64_t since, const Respond &respond)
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
        if (at > since)
            m_registry.select(choice.first, choice.second);
    }
    const std::uint64_t oldest = m_setupsRunning.empty() ? m_requests : *m_setupsRunning.begin();
    std::erase_if(m_choices, [oldest](const auto &choice) { return choice.first <= oldest; });
    m_mode = std::move(outcome.mode);
    m_logLevel = std::move(outcome.logLevel);
    // As a real core does, a running listener follows the configuration's port.
    if (outcome.mixedPort && !moveListener(*outcome.mixedPort))
        logListenFailure(*outcome.mixedPort);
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

void CoreEngine::updateProvider(const std::string &name, Respond respond)
{
    if (!m_providerReport.contains(name)) {
        respond({"provider " + name + " not found", 0});
        return;
    }
    if (m_updates) {
        const std::lock_guard guard(m_updates->lock);
        if (!m_updates->begun) {
            m_updates->names.insert(name);
            m_updates->responders.push_back(std::move(respond));
            return;
        }
    }
    m_updates = std::make_shared<UpdateBatch>();
    m_updates->names.insert(name);
    m_updates->responders.push_back(std::move(respond));
    // Started once the requests that came with this one are in: "update all" asks for every
    // provider at once, and they are read in one job.
    QMetaObject::invokeMethod(this, &CoreEngine::startUpdates, Qt::QueuedConnection);
}

void CoreEngine::startUpdates()
{
    auto batch = m_updates;
    if (!batch)
        return;
    auto state = m_jobState;
    const std::string home = m_homeDir;
    m_jobs.run(
        [state, home, batch] {
            UpdateOutcome outcome;
            {
                const std::lock_guard guard(batch->lock);
                batch->begun = true;
                outcome.names = batch->names;
            }
            // Nothing is downloaded: the providers named are read again from their files, and
            // the groups that use them take their proxies as they are now.
            {
                LoadContext job = jobOf(state->jobWork);
                outcome.load = loadProxies(*state->config, ProviderPaths(home), outcome.names,
                                           state->cache, job);
                outcome.report = std::move(job.report);
                outcome.figures = jobFigures(job);
            }
            outcome.figures["names"] = outcome.names;
            if (outcome.load.error.empty()) {
                state->providers.updated(outcome.load.providers, outcome.names,
                                         QDateTime::currentDateTimeUtc());
                outcome.providers = state->providers;
            }
            releaseFreedMemory();
            return outcome;
        },
        [this, batch](UpdateOutcome outcome) {
            if (m_updates == batch)
                m_updates.reset();
            applyUpdate(std::move(outcome), batch->responders);
        });
}

void CoreEngine::applyUpdate(UpdateOutcome outcome, const std::vector<Respond> &responders)
{
    // An update past the bounds of groups leaves the configuration in force as it was.
    if (!outcome.load.error.empty()) {
        for (const auto &respond : responders)
            respond({outcome.load.error, 0, std::nullopt, {{"job", outcome.figures}}});
        return;
    }
    // What each selector had chosen, and the delays tested, stay.
    const Json chosen = m_registry.selections();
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
        const int port = url.port(url.scheme() == QStringLiteral("https") ? 443 : 80);
        return {url.host().toStdString(), port};
    }
    return {};
}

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
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return {"invalid geodata name", 0};
    const QString path =
        QDir(QString::fromStdString(m_homeDir)).filePath(QString::fromStdString(name));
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

MixedProxyServer::Route CoreEngine::route(const std::string &) const
{
    if (m_mode == "direct")
        return {{"DIRECT"}, "Direct", ""};
    if (m_mode == "global")
        return {m_registry.chainFrom("GLOBAL"), "Global", ""};
    return {m_registry.chainFrom(m_matchTarget), "Match", ""};
}

int CoreEngine::levelRank(const std::string &level)
{
    static const std::map<std::string, int> ranks{
        {"debug", 0}, {"info", 1}, {"warning", 2}, {"error", 3}, {"silent", 4}};
    auto it = ranks.find(level);
    return it == ranks.end() ? 1 : it->second;
}

void CoreEngine::log(const std::string &level, const std::string &payload)
{
    if (!m_logging || m_logLevel == "silent" || levelRank(level) < levelRank(m_logLevel))
        return;
    emit message({{"type", "log"}, {"data", {{"LogLevel", level}, {"Payload", payload}}}});
}

CoreEngine::Reply CoreEngine::changeProxy(const Json &params)
{
    if (!params.is_object())
        return {"invalid parameters", 0};
    const auto group = params.value("group-name", std::string());
    const auto proxy = params.value("proxy-name", std::string());
    const auto error = m_registry.select(group, proxy);
    if (error.empty()) {
        log("info", "[" + group + "] selected " + proxy);
        if (!m_setupsRunning.empty())
            m_choices.push_back({m_requests, {group, proxy}});
    }
    return {error, 0};
}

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
