#pragma once

#include "common/net/network_endpoints.h"
#include "common/net/network_timings.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

// The provider's remote switches, kept in memory only: the chosen panel API address, the
// website, whether tickets are offered, and the hosts mapping for the core. Replaced by
// every load.
struct RemoteConfig {
    QString apiBaseUrl;
    QString websiteUrl;
    bool ticketsEnabled = true;
    // Host name to an address text or a list of address texts, in document order.
    nlohmann::ordered_json hostsMapping = nlohmann::ordered_json::object();

    // Fetches the document from the sources of AppConfig, picks a healthy API address and
    // sets the instance. Never fails: every problem ends in the fallback, with a log line.
    // The whole load is bounded by the timings' deadline.
    static QCoro::Task<> load(NetworkEndpoints endpoints = NetworkEndpoints::defaults(),
                              NetworkTimings timings = {});

    // The loaded instance, or a fresh fallback when none was loaded.
    static RemoteConfig instance();
    static void setInstance(std::optional<RemoteConfig> config);
    // The asset's first API address (unprobed) and website, tickets on, no hosts.
    static RemoteConfig fallback();

    // Keeps entries whose key and value (a text, or a list of texts) are non-blank, trimmed.
    static nlohmann::ordered_json parseHostsMapping(const nlohmann::ordered_json &value);

    bool operator==(const RemoteConfig &) const = default;
    QString toString() const;
};
