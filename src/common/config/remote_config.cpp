/*
 * Loads the remote document, turns it into a RemoteConfig and keeps the result in one process-wide
 * holder that instance() copies from. load() runs loadFromSources() under a deadline; that fetches
 * a document and hands it to configFromDocument(), which probes the API addresses and checks the
 * other values. Failures come back as values of Outcome, not as exceptions, and load() answers
 * them with fallback(). load() replaces the holder only once the outcome is known, so instance()
 * gives the earlier state until then.
 */
#include "common/config/remote_config.h"

#include "common/async/first_success.h"
#include "common/base/common_print.h"
#include "common/config/api_url_selector.h"
#include "common/config/app_config.h"
#include "common/config/config_log.h"
#include "common/config/remote_config_fetcher.h"

#include <QStringList>

#include <exception>
#include <stdexcept>
#include <variant>

namespace {

using Json = nlohmann::ordered_json;

// Built on first use. Nothing here locks it, so reads and replacements must not overlap on
// different threads.
std::optional<RemoteConfig> &remoteConfigHolder()
{
    static std::optional<RemoteConfig> instance;
    return instance;
}

void logRemoteConfig(const QString &text)
{
    CommonPrint::log(lcConfig(), QStringLiteral("RemoteConfig: ") + text);
}

// The value must hold a string: get<std::string>() throws on another kind, so callers check
// is_string() first.
QString trimmedText(const Json &value)
{
    return QString::fromStdString(value.get<std::string>()).trimmed();
}

// Text entries of a list, trimmed, without empty ones.
QStringList textEntries(const Json &list)
{
    QStringList entries;
    for (const Json &entry : list) {
        if (!entry.is_string())
            continue;
        if (QString text = trimmedText(entry); !text.isEmpty())
            entries.append(text);
    }
    return entries;
}

// Refuses the whole document, since loadFromSources() turns the exception into a failure text. A
// ticketsEnabled of "yes" gives: "ticketsEnabled" must be a bool, not string.
[[noreturn]] void typeError(const char *key, const char *expected, const Json &value)
{
    throw std::invalid_argument(std::string("\"") + key + "\" must be " + expected + ", not " +
                                value.type_name());
}

// Reads a fetched document into a configuration; throws on a value of the wrong kind.
QCoro::Task<RemoteConfig> configFromDocument(Json document, NetworkTimings timings)
{
    // A copy, not a reference, so the local settings stay the same across the suspensions while
    // addresses are probed.
    const std::optional<AppConfig> appConfig = AppConfig::instance();
    const ApiUrlSelector selector(timings);

    std::optional<QString> chosen;
    // An absent list, one of another kind or one without usable texts is no error; it leaves
    // chosen empty, and the local addresses are probed next.
    if (const auto urls = document.find("apiBaseUrls");
        urls != document.end() && urls->is_array()) {
        const QStringList candidates = textEntries(*urls);
        if (!candidates.isEmpty()) {
            logRemoteConfig(QStringLiteral("testing %1 URLs...").arg(candidates.size()));
            chosen = co_await selector.selectAvailableUrl(candidates);
            if (chosen)
                logRemoteConfig(QStringLiteral("selected URL: ") + *chosen);
        }
    }
    if (!chosen && appConfig && !appConfig->apiBaseUrls.isEmpty()) {
        logRemoteConfig(QStringLiteral("testing local URLs..."));
        chosen = co_await selector.selectAvailableUrl(appConfig->apiBaseUrls);
    }

    RemoteConfig config;
    // Empty when neither list gave an address; unlike fallback(), this does not take an unprobed
    // one.
    config.apiBaseUrl = chosen.value_or(QString());
    config.websiteUrl = appConfig ? appConfig->websiteUrl : QString();
    // Null counts as absent and a blank text keeps the local website, but a value of another kind,
    // such as 5, fails the load.
    if (const auto website = document.find("websiteUrl");
        website != document.end() && !website->is_null()) {
        if (!website->is_string())
            typeError("websiteUrl", "a text", *website);
        if (QString text = trimmedText(*website); !text.isEmpty())
            config.websiteUrl = text;
    }
    if (const auto tickets = document.find("ticketsEnabled");
        tickets != document.end() && !tickets->is_null()) {
        if (!tickets->is_boolean())
            typeError("ticketsEnabled", "a bool", *tickets);
        config.ticketsEnabled = tickets->get<bool>();
    }
    // No kind check is needed: parseHostsMapping() turns anything but an object, null included,
    // into an empty mapping.
    if (const auto hosts = document.find("hostsMapping"); hosts != document.end())
        config.hostsMapping = RemoteConfig::parseHostsMapping(*hosts);
    co_return config;
}

// What the bounded part of a load ends in: a loaded configuration, no document from any
// source, or the text of the failure.
struct NoDocument {};
using Outcome = std::variant<RemoteConfig, NoDocument, QString>;

// A missing document and an exception both come back as a filled optional, so they end the wait in
// load() at once; an empty optional there means that the deadline passed.
QCoro::Task<std::optional<Outcome>> loadFromSources(QStringList sources, NetworkEndpoints endpoints,
                                                    NetworkTimings timings)
{
    try {
        const RemoteConfigFetcher fetcher(std::move(endpoints), timings);
        std::optional<Json> document = co_await fetcher.fetchFromUrls(std::move(sources));
        if (!document)
            co_return Outcome(NoDocument{});
        RemoteConfig config = co_await configFromDocument(std::move(*document), timings);
        co_return Outcome(std::move(config));
    } catch (const std::exception &error) {
        co_return Outcome(QString::fromUtf8(error.what()));
    }
}

} // namespace

QCoro::Task<> RemoteConfig::load(NetworkEndpoints endpoints, NetworkTimings timings)
{
    const std::optional<AppConfig> &appConfig = AppConfig::instance();
    const QStringList sources = appConfig ? appConfig->remoteConfigUrls : QStringList();
    if (sources.isEmpty()) {
        setInstance(fallback());
        logRemoteConfig(QStringLiteral("no remoteConfigUrls set, using local defaults"));
        co_return;
    }

    std::vector<QCoro::Task<std::optional<Outcome>>> bounded;
    // A race of one attempt, used for the deadline it puts on fetching and probing together.
    bounded.push_back(loadFromSources(sources, std::move(endpoints), timings));
    const std::optional<Outcome> outcome =
        co_await firstSuccess(std::move(bounded), timings.remoteConfigDeadline);

    if (!outcome || std::holds_alternative<QString>(*outcome)) {
        const QString failure = outcome ? std::get<QString>(*outcome)
                                        : QStringLiteral("no result within %1 ms")
                                              .arg(timings.remoteConfigDeadline.count());
        logRemoteConfig(QStringLiteral("fetch failed (%1), using local defaults").arg(failure));
        setInstance(fallback());
        co_return;
    }
    if (std::holds_alternative<NoDocument>(*outcome)) {
        logRemoteConfig(QStringLiteral("all sources failed, using local defaults"));
        setInstance(fallback());
        co_return;
    }
    const auto &config = std::get<RemoteConfig>(*outcome);
    setInstance(config);
    logRemoteConfig(
        QStringLiteral("loaded — apiBaseUrl=%1 ticketsEnabled=%2 hostsMapping=%3 entries")
            .arg(config.apiBaseUrl,
                 config.ticketsEnabled ? QStringLiteral("true") : QStringLiteral("false"))
            .arg(config.hostsMapping.size()));
}

// Returns a copy, so a later load does not change what a caller holds. Until something is set,
// each call builds the fallback anew and follows AppConfig as it is then.
RemoteConfig RemoteConfig::instance()
{
    return remoteConfigHolder() ? *remoteConfigHolder() : fallback();
}

// Passing nullopt brings instance() back to the fallback.
void RemoteConfig::setInstance(std::optional<RemoteConfig> config)
{
    remoteConfigHolder() = std::move(config);
}

// Needs no network. Without an AppConfig both addresses stay empty.
RemoteConfig RemoteConfig::fallback()
{
    RemoteConfig config;
    if (const auto &appConfig = AppConfig::instance()) {
        if (!appConfig->apiBaseUrls.isEmpty())
            config.apiBaseUrl = appConfig->apiBaseUrls.first();
        config.websiteUrl = appConfig->websiteUrl;
    }
    return config;
}

// For example, {" a ": " x ", "b": [" ", 7], "c": 5} becomes {"a": "x"}. Keys that are equal after
// trimming share one entry: the later usable value wins, at the earlier place.
Json RemoteConfig::parseHostsMapping(const Json &value)
{
    Json mapping = Json::object();
    if (!value.is_object())
        return mapping;
    for (const auto &[rawKey, entry] : value.items()) {
        const QString key = QString::fromStdString(rawKey).trimmed();
        if (key.isEmpty())
            continue;
        if (entry.is_string()) {
            if (const QString address = trimmedText(entry); !address.isEmpty())
                mapping[key.toStdString()] = address.toStdString();
        } else if (entry.is_array()) {
            Json addresses = Json::array();
            for (const QString &address : textEntries(entry))
                addresses.push_back(address.toStdString());
            if (!addresses.empty())
                mapping[key.toStdString()] = std::move(addresses);
        }
    }
    return mapping;
}

// All four values go in with one arg() call, so a "%1" inside a value is not taken for a
// placeholder.
QString RemoteConfig::toString() const
{
    return QStringLiteral("RemoteConfig(apiBaseUrl: %1, websiteUrl: %2, ticketsEnabled: %3, "
                          "hostsMapping: %4)")
        .arg(apiBaseUrl, websiteUrl,
             ticketsEnabled ? QStringLiteral("true") : QStringLiteral("false"),
             QString::fromStdString(hostsMapping.dump()));
}
