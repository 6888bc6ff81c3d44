#include "core_jobs.h"

#include "checked_document.h"
#include "group_bounds.h"
#include "json_text.h"
#include "load_context.h"
#include "models/record/json_text_shape.h"
#include "models/record/json_value.h"
#include "pattern/name_pattern.h"
#include "pattern/pattern_limits.h"
#include "tree_budget.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <malloc.h>

namespace pelmo {

// What the jobs share between them: the configuration in force as the jobs see it (a setup
// that ends sets it before the engine takes it in), what loads keep from one to the next, and
// the profile last checked. Touched on the job thread only.
struct CoreJobs::State {
    std::shared_ptr<const Json> config = std::make_shared<const Json>(Json::object());
    LoadCache cache;
    CheckedDocument checked;
    ProviderReport providers;
    std::uint64_t work = pattern::kJobWork;
};

namespace {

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

// What a job's patterns may take: `work`, and floors in the proportion of the core's own.
LoadContext jobOf(std::uint64_t work)
{
    const auto floors = static_cast<std::uint64_t>(static_cast<long double>(work) *
                                                   pattern::kJobFloorWork / pattern::kJobWork);
    return LoadContext(work, std::min(floors, pattern::kJobFloorWork));
}

} // namespace

CoreJobs::CoreJobs()
    : m_state(std::make_shared<State>())
{
}

CoreJobs::~CoreJobs() = default;

void CoreJobs::setWork(std::uint64_t work)
{
    m_runner.run([state = m_state, work] { return state->work = work; }, [](std::uint64_t) {});
}

void CoreJobs::readLine(QByteArray line, std::function<void(std::optional<ActionLine>)> done)
{
    m_runner.run(
        [line = std::move(line)]() mutable {
            const auto size = static_cast<std::size_t>(line.size());
            line.reserve(line.size() + qsizetype(simdjson::SIMDJSON_PADDING));
            simdjson::dom::parser parser;
            std::optional<ActionLine> action = readActionLine(line.constData(), size, parser);
            line = QByteArray();
            return action;
        },
        std::move(done));
}

void CoreJobs::validate(std::string document, std::function<void(std::string error)> done)
{
    m_runner.run(
        [state = m_state, document = std::move(document)]() mutable -> std::string {
            try {
                Json tree = parseConfigDocument(document);
                std::string error = validateConfig(tree);
                // A usable profile is read back from its file next (see CheckedDocument).
                if (error.empty())
                    state->checked.keep(std::move(document), std::move(tree));
                return error;
            } catch (const std::exception &error) {
                return error.what();
            }
        },
        [this, done = std::move(done)](std::string error) {
            done(std::move(error));
            // Written once this answer is out, while the application saves the profile.
            m_runner.run(
                [state = m_state] {
                    state->checked.prepare();
                    releaseFreedMemory();
                    return true;
                },
                [](bool) {});
        });
}

void CoreJobs::readConfig(std::string path, std::function<void(ConfigText)> done)
{
    m_runner.run(
        [state = m_state, path = std::move(path)]() -> ConfigText {
            QFile file(QString::fromStdString(path));
            if (!file.open(QIODevice::ReadOnly))
                return {"open " + path + ": no such file or directory", std::nullopt};
            const std::string content = file.readAll().toStdString();
            if (std::optional<std::string> checked = state->checked.take(content))
                return {std::string(), std::move(checked)};
            try {
                std::string answer = parseConfigDocument(content).dump();
                releaseFreedMemory();
                return {std::string(), std::move(answer)};
            } catch (const std::exception &error) {
                return {error.what(), std::nullopt};
            }
        },
        std::move(done));
}

void CoreJobs::checkSideLoad(Json data,
                             std::function<void(std::pair<std::string, std::string>)> done)
{
    m_runner.run(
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
        std::move(done));
}

void CoreJobs::setup(Json data, std::string home, bool journal,
                     std::function<void(SetupOutcome)> done)
{
    m_runner.run(
        [state = m_state, home = std::move(home), journal, data = std::move(data)]() mutable {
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
                LoadContext job = jobOf(state->work);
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
        std::move(done));
}

void CoreJobs::update(std::shared_ptr<UpdateBatch> batch, std::string home,
                      std::function<void(UpdateOutcome)> done)
{
    m_runner.run(
        [state = m_state, home = std::move(home), batch = std::move(batch)] {
            UpdateOutcome outcome;
            {
                const std::lock_guard guard(batch->lock);
                batch->begun = true;
                outcome.names = batch->names;
            }
            // Nothing is downloaded: the providers named are read again from their files, and
            // the groups that use them take their proxies as they are now.
            {
                LoadContext job = jobOf(state->work);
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
        std::move(done));
}

} // namespace pelmo
