#pragma once

#include "checked_document.h"
#include "config_document.h"
#include "connection_tracker.h"
#include "mixed_proxy_server.h"
#include "pattern_cache.h"
#include "proxy_registry.h"

#include <QObject>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <set>
#include <string>

namespace pelmo {

// The core's state and its answer to every action of the socket protocol.
class CoreEngine : public QObject {
    Q_OBJECT
public:
    struct Reply {
        Json data;
        int code = 0; // 0 success, -1 error
        // The data as JSON text already written, in place of `data`.
        std::optional<std::string> dataText;
    };
    // Asynchronous actions (delay tests) answer through this callback.
    using Respond = std::function<void(Reply)>;

    explicit CoreEngine(QObject *parent = nullptr);

    void handle(const std::string &method, const Json &data, Respond respond);

    // Appends one JSON line per action to `path` (tests read which actions arrived and in what
    // order). Configurations are recorded by digest, never in the clear.
    void setJournal(std::string path) { m_journalPath = std::move(path); }

signals:
    // An AppMessage ({"type", "data"}) to push to the application.
    void message(const pelmo::Json &appMessage);
    void quitRequested();

private:
    Reply validate(std::string document);
    Reply setupConfig(Json params);
    Reply updateConfig(const Json &params);
    Reply getConfig(const std::string &path);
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
    Reply providers() const;
    int providerProxyCount(const std::string &provider) const;
    void reloadProxyProviders();
    // Reads the providers and builds the groups of `config`.
    void loadProxies(const Json &config);
    Json providerJson(const std::string &name) const;
    Reply updateGeoData(const Json &params);
    Reply startListener();
    // Takes `port` as the mixed port; a listener that runs moves there. False when it cannot.
    bool moveListener(int port);
    void logListenFailure();
    MixedProxyServer::Route route(const std::string &host) const;
    void log(const std::string &level, const std::string &payload);
    void record(const std::string &method, const Json &data, const Reply &reply) const;
    static int levelRank(const std::string &level);

    bool m_initialised = false;
    // Bumped by every applied configuration, so late test results of an older one are dropped.
    unsigned m_generation = 0;
    std::string m_homeDir;
    Json m_config = Json::object();
    Json m_rules = Json::array(); // the running configuration's rules, in order
    Json m_coreState = Json::object();
    std::string m_mode = "rule";
    std::string m_logLevel = "info";
    int m_mixedPort = 7890;
    bool m_logging = false;
    // The patterns of the applied configuration; those past the match limit are logged once.
    PatternCache m_patterns;
    std::vector<ProxyProvider> m_proxyProviders;
    ProxyRegistry m_registry;
    ConnectionTracker m_tracker;
    MixedProxyServer m_server;
    std::map<std::string, QDateTime> m_providerUpdates;
    std::string m_journalPath;
    CheckedDocument m_checked;
};

} // namespace pelmo
