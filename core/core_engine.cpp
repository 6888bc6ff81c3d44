#include "core_engine.h"

#include "delay_probe.h"
#include "json_text.h"
#include "pattern/pattern_limits.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace pelmo {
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

// A text of the profile as a log line shows it: at most 200 bytes, cut between characters.
std::string shortened(const std::string &text)
{
    constexpr std::size_t kMost = 200;
    if (text.size() <= kMost)
        return text;
    std::size_t end = kMost;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end) + "…";
}

long long residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    long long resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

} // namespace

CoreEngine::CoreEngine(QObject *parent)
    : QObject(parent)
    , m_tracker(this)
    , m_server(
          &m_tracker, [this](const std::string &host) { return route(host); }, this)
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

void CoreEngine::record(const std::string &method, const Json &data, const Reply &reply) const
{
    if (m_journalPath.empty())
        return;
    Json entry{{"method", method}};
    const Json params = decodeParams(data);
    if (method == "setupConfig") {
        const std::string text = params.dump();
        entry["digest"] =
            QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Md5)
                .toHex()
                .toStdString();
        if (params.is_object() && params.contains("config") && params["config"].is_object()) {
            const Json &config = params["config"];
            entry["mixed-port"] = config.value("mixed-port", Json());
            // The rules the core took.
            entry["rules"] = config.value("rule", Json());
            // The rest of the configuration but its long lists (proxies, groups, providers).
            static const std::set<std::string> kLong{
                "proxies", "proxy-groups", "proxy-providers", "rule-providers", "rule", "rules"};
            Json settings = Json::object();
            for (const auto &[key, value] : config.items()) {
                if (!kLong.contains(key))
                    settings[key] = value;
            }
            entry["config"] = std::move(settings);
        }
        entry["reply"] = reply.data;
    } else if (method == "updateConfig" || method == "setState" || method == "updateGeoData" ||
               method == "changeProxy") {
        entry["data"] = params;
        entry["reply"] = reply.data;
    } else if (method == "getConfig") {
        // The path of the file read, not what it holds.
        entry["data"] = text(data);
    }
    std::ofstream out(m_journalPath, std::ios::app);
    out << entry.dump() << '\n';
}

void CoreEngine::handle(const std::string &method, const Json &data, Respond respond)
{
    if (!m_journalPath.empty() && method != "asyncTestDelay") {
        respond = [this, method, data, respond = std::move(respond)](Reply reply) {
            record(method, data, reply);
            respond(std::move(reply));
        };
    }
    if (method == "asyncTestDelay") {
        testDelay(decodeParams(data), std::move(respond));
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
    } else if (method == "validateConfig") {
        reply = validate(text(data));
    } else if (method == "updateConfig") {
        reply = updateConfig(decodeParams(data));
    } else if (method == "getConfig") {
        reply = getConfig(text(data));
    } else if (method == "getProxies") {
        reply.data = m_registry.proxiesMap();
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
        reply = providers();
    } else if (method == "getExternalProvider") {
        const auto provider = providerJson(text(data));
        reply.data = provider.is_null() ? std::string() : provider.dump();
    } else if (method == "updateExternalProvider") {
        const auto name = text(data);
        if (providerJson(name).is_null()) {
            reply.data = "provider " + name + " not found";
        } else {
            m_providerUpdates[name] = QDateTime::currentDateTimeUtc();
            reloadProxyProviders();
            reply.data = "";
            emit message({{"type", "loaded"}, {"data", name}});
        }
    } else if (method == "sideLoadExternalProvider") {
        const auto params = decodeParams(data);
        const auto name = params.is_object() ? params.value("providerName", std::string()) : "";
        try {
            parseConfigDocument(params.value("data", std::string()));
            reply.data = providerJson(name).is_null() ? "provider " + name + " not found" : "";
        } catch (const std::exception &error) {
            reply.data = error.what();
        }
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
    } else if (method == "setupConfig") {
        reply = setupConfig(decodeParams(data));
    } else if (method == "setState") {
        m_coreState = decodeParams(data);
    } else if (method == "shutdown") {
        emit quitRequested();
    } else {
        reply = {"unsupported action " + method, -1};
    }
    respond(std::move(reply));
}

CoreEngine::Reply CoreEngine::setupConfig(Json params)
{
    if (!params.is_object() || !params.contains("config") || !params["config"].is_object())
        return {"setup parameters carry no configuration", 0};
    Json &config = params["config"];
    if (auto error = validateConfig(config); !error.empty())
        return {error, 0};
    // Setup parameters carry the rules under "rule"; a profile file has them under "rules".
    const auto rules = config.find("rule");
    m_rules = rules != config.end() && rules->is_array() ? *rules : Json::array();
    loadProxies(config);
    for (const auto &provider : m_proxyProviders) {
        if (!provider.error.empty())
            log("warning", "[Provider] " + provider.name + " pull error: " + provider.error);
    }
    m_registry.applySelections(params.value("selected-map", Json::object()));
    m_mode = config.value("mode", std::string("rule"));
    m_logLevel = config.value("log-level", std::string("info"));
    // As a real core does, a running listener follows the configuration's port.
    if (config.contains("mixed-port") && config["mixed-port"].is_number_integer() &&
        !moveListener(config["mixed-port"].get<int>()))
        logListenFailure();
    m_providerUpdates.clear();
    ++m_generation;
    const auto proxies = config.find("proxies");
    const std::size_t proxyCount = proxies != config.end() ? proxies->size() : 0;
    m_config = std::move(config);
    log("info", "configuration applied: " + std::to_string(proxyCount) + " proxies");
    healthCheck(params.value("test-url", std::string()));
    const auto providers = m_config.find("proxy-providers");
    if (providers != m_config.end() && providers->is_object()) {
        for (const auto &[name, entry] : providers->items())
            emit message({{"type", "loaded"}, {"data", name}});
    }
    return {"", 0};
}

CoreEngine::Reply CoreEngine::validate(std::string document)
{
    try {
        Json tree = parseConfigDocument(document);
        std::string error = validateConfig(tree);
        // A usable profile is read back from its file next (see CheckedDocument).
        if (error.empty()) {
            m_checked.keep(std::move(document), std::move(tree));
            // Written once this reply is out, while the application saves the profile.
            QMetaObject::invokeMethod(
                this, [this] { m_checked.prepare(); }, Qt::QueuedConnection);
        }
        return {std::move(error), 0};
    } catch (const std::exception &error) {
        return {error.what(), 0};
    }
}

CoreEngine::Reply CoreEngine::updateConfig(const Json &params)
{
    if (!params.is_object())
        return {"update parameters are not an object", 0};
    m_mode = params.value("mode", m_mode);
    m_logLevel = params.value("log-level", m_logLevel);
    if (!moveListener(params.value("mixed-port", m_mixedPort)))
        return {"listen 127.0.0.1:" + std::to_string(m_mixedPort) + ": address in use", 0};
    return {"", 0};
}

CoreEngine::Reply CoreEngine::getConfig(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {"open " + path + ": no such file or directory", -1};
    const std::string content = file.readAll().toStdString();
    if (std::optional<std::string> checked = m_checked.take(content))
        return {nullptr, 0, std::move(checked)};
    try {
        return {parseConfigDocument(content), 0};
    } catch (const std::exception &error) {
        return {std::string(error.what()), -1};
    }
}

CoreEngine::Reply CoreEngine::changeProxy(const Json &params)
{
    if (!params.is_object())
        return {"invalid parameters", 0};
    const auto group = params.value("group-name", std::string());
    const auto proxy = params.value("proxy-name", std::string());
    const auto error = m_registry.select(group, proxy);
    if (error.empty())
        log("info", "[" + group + "] selected " + proxy);
    return {error, 0};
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

void CoreEngine::healthCheck(const std::string &defaultUrl)
{
    std::set<std::string> probed;
    for (const auto &group : m_registry.groups()) {
        if (group.type != "URLTest" && group.type != "Fallback")
            continue;
        const auto url = group.testUrl.value_or(defaultUrl);
        for (const auto &member : group.members) {
            const auto *proxy = m_registry.findProxy(member);
            if (!proxy || !probed.insert(member).second)
                continue;
            const auto generation = m_generation;
            DelayProbe::start(
                proxy->server, proxy->port, 5000,
                [=, this](int value) {
                    if (generation != m_generation)
                        return;
                    if (value > 0)
                        m_registry.recordDelay(member, value);
                    emit message({{"type", "delay"},
                                  {"data", {{"name", member}, {"url", url}, {"value", value}}}});
                },
                this);
        }
    }
}

Json CoreEngine::providerJson(const std::string &name) const
{
    for (const char *section : {"proxy-providers", "rule-providers"}) {
        const auto providers = m_config.value(section, Json::object());
        if (!providers.is_object() || !providers.contains(name))
            continue;
        const auto &entry = providers[name];
        const bool http = entry.value("type", std::string()) == "http";
        const auto updated = m_providerUpdates.count(name) ? m_providerUpdates.at(name)
                                                           : QDateTime::currentDateTimeUtc();
        return {{"name", name},
                {"type", std::string(section) == "proxy-providers" ? "Proxy" : "Rule"},
                {"path", entry.value("path", std::string())},
                {"count", providerProxyCount(name)},
                {"subscription-info", nullptr},
                {"isUpdating", false},
                {"vehicle-type", http ? "HTTP" : "File"},
                {"update-at", updated.toString(Qt::ISODate).toStdString()}};
    }
    return nullptr;
}

int CoreEngine::providerProxyCount(const std::string &provider) const
{
    for (const auto &read : m_proxyProviders) {
        if (read.name == provider)
            return static_cast<int>(read.proxies.size());
    }
    return 0;
}

void CoreEngine::reloadProxyProviders()
{
    // Nothing is downloaded: a provider is read again from its file, and the groups that use
    // it take its proxies as they are now, keeping what each selector had chosen.
    const Json chosen = m_registry.selections();
    loadProxies(m_config);
    m_registry.applySelections(chosen);
}

void CoreEngine::loadProxies(const Json &config)
{
    // A pattern that goes past a limit matches nothing; what it matched before it did is
    // built again without it, until no other pattern goes past a limit. Each load gives the
    // patterns their time afresh.
    m_patterns = PatternCache();
    std::size_t pastLimit = 0;
    do {
        pastLimit = m_patterns.pastLimitCount();
        m_proxyProviders = readProxyProviders(config, ProviderPaths(m_homeDir), m_patterns);
        m_registry.load(config, m_proxyProviders, m_patterns);
    } while (m_patterns.pastLimitCount() != pastLimit);
    for (const auto &text : m_patterns.takePastLimit())
        log("warning", "[Pattern] " + shortened(text) + " went past the match limit of " +
                           std::to_string(pattern::kMatchSteps) + " steps or " +
                           std::to_string(pattern::kLoadTime.count()) + " ms a load (" +
                           std::to_string(pattern::kLoadTimeAllPatterns.count()) +
                           " ms for all patterns) and matches nothing");
}

CoreEngine::Reply CoreEngine::providers() const
{
    Json list = Json::array();
    for (const char *section : {"proxy-providers", "rule-providers"}) {
        const auto providers = m_config.value(section, Json::object());
        if (!providers.is_object())
            continue;
        for (const auto &[name, entry] : providers.items())
            list.push_back(providerJson(name));
    }
    return {list.dump(), 0};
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
    m_mixedPort = port;
    if (!m_server.isListening())
        return true;
    m_server.close();
    return m_server.listen(static_cast<quint16>(m_mixedPort));
}

void CoreEngine::logListenFailure()
{
    log("error", "start mixed listener at 127.0.0.1:" + std::to_string(m_mixedPort) +
                     " failed: address in use");
}

CoreEngine::Reply CoreEngine::startListener()
{
    if (!m_server.listen(static_cast<quint16>(m_mixedPort))) {
        logListenFailure();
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
    // The last rule is the catch-all of a profile; its target carries the traffic.
    std::string target = "DIRECT";
    if (!m_rules.empty() && m_rules.back().is_string()) {
        const auto &rule = m_rules.back().get_ref<const std::string &>();
        const auto comma = rule.rfind(',');
        if (rule.rfind("MATCH", 0) == 0 && comma != std::string::npos)
            target = rule.substr(comma + 1);
    }
    return {m_registry.chainFrom(target), "Match", ""};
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

} // namespace pelmo
