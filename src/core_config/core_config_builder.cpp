/*
 * Assembles the configuration the core runs: load the profile, pass it through the user script,
 * then lay the overrides on top, with one JSON map moved from step to step. readInputs() takes the
 * settings as a snapshot, so a change made while a build is suspended does not mix into it. The
 * patch steps run after the script and therefore win over what it returned. The map is a vector of
 * entries, so adding a key can move the others and end references into it. The public methods hand
 * copies to free coroutines, so a running build does not need the builder itself.
 */
#include "core_config/core_config_builder.h"

#include "common/async/timings.h"
#include "common/base/common_print.h"
#include "core_config/core_config_log.h"
#include "core_config/core_pattern.h"
#include "core_config/script_evaluator.h"
#include "enum/enum_info.h"
#include "models/record/json_value.h"

#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

// Callers rely on this not returning: ensureObject() and listAt() go on as if the kind had been
// proved.
[[noreturn]] void typeError(const char *expected, const Json &value)
{
    record::typeError(expected, record::JsonValue(value));
}

const QString kUa = QStringLiteral("Clash/Meta/Mihomo/ClashMetaForAndroid/Tavrix/v2.11.22");
// The name Windows' connectivity indicator resolves to check DNS, and its two answers.
const char *const kConnectivityCheckHost = "dns.msftncsi.com";
// At most this many top-level keys are added by a build.
constexpr std::size_t kAddedKeys = 40;
// Outbounds that are not nodes of the profile; filterGroups() never matches them against the
// exclusion pattern.
const std::array<const char *, 5> kKnownOutbounds{"DIRECT", "REJECT", "REJECT-DROP", "COMPATIBLE",
                                                  "PASS"};

using ProvidersFilePath = decltype(CoreConfigBuilder::Sources::providersFilePath);
using ProfileConfig = decltype(CoreConfigBuilder::Sources::profileConfig);
using PastLimit = decltype(CoreConfigBuilder::Sources::nodeExclusionPastLimit);

// What the steps of a build call besides their inputs. None of it reads the settings: the steps
// have those only as the inputs read when the build started.
struct StepCalls {
    ProfileConfig profileConfig;
    ProvidersFilePath providersFilePath;
    PastLimit nodeExclusionPastLimit;
};

StepCalls stepCallsOf(const CoreConfigBuilder::Sources &sources)
{
    // The callbacks are copied, so a build that is suspended does not refer to the builder's
    // Sources.
    return {sources.profileConfig, sources.providersFilePath, sources.nodeExclusionPastLimit};
}

void logLine(const QString &text)
{
    CommonPrint::log(lcCoreConfig(), text);
}

Json text(const QString &value)
{
    return value.toStdString();
}

QString qText(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string &>());
    // A value that is no string comes back as its JSON text, so the number 443 gives "443".
    return QString::fromStdString(value.dump());
}

Json textList(const QStringList &values)
{
    Json list = Json::array();
    for (const auto &value : values)
        list.push_back(text(value));
    return list;
}

// The object under `key`, an empty one put there when it holds nothing; a value of another
// kind fails the build.
Json &ensureObject(Json &map, const char *key)
{
    // The lookup itself adds a missing key with a null value, which the next test turns into an
    // object. The returned reference holds until another key is added to `map`.
    Json &value = map[key];
    if (value.is_null())
        value = Json::object();
    else if (!value.is_object())
        typeError("Map<String, dynamic>", value);
    return value;
}

// The same without the kind check, for sections that are replaced whole when overridden.
void ensure(Json &map, const char *key)
{
    // Only a missing or null value is replaced; a list or a text passes through unchanged.
    Json &value = map[key];
    if (value.is_null())
        value = Json::object();
}

const Json *find(const Json &map, const char *key)
{
    const auto it = map.find(key);
    // A null counts as absent, so "tun": null in a profile is treated like no "tun" at all.
    return it == map.end() || it->is_null() ? nullptr : &*it;
}

const Json *objectAt(const Json &map, const char *key)
{
    const Json *value = find(map, key);
    if (value && !value->is_object())
        typeError("Map<String, dynamic>", *value);
    return value;
}

// Returns a copy, which the caller may extend without touching the map; absent and null both give
// an empty list.
Json listAt(const Json &map, const char *key)
{
    const Json *value = find(map, key);
    if (!value)
        return Json::array();
    if (!value->is_array())
        typeError("List<dynamic>", *value);
    return *value;
}

// "a, b;c" → ["a", "b", "c"]; a single value stays the text as it was written.
Json splitValues(const QString &value)
{
    // A run of separators counts as one, so the ", " in "a, b" leaves no empty piece between the
    // two.
    static const QRegularExpression separator(QStringLiteral("[, ;]+"));
    const QStringList pieces = value.split(separator, Qt::SkipEmptyParts);
    if (pieces.size() > 1)
        return textList(pieces);
    return text(value);
}

void setGeneralKeys(Json &raw, const ClashConfig &overrides, const QString &uiPath)
{
    raw["external-controller"] = std::string(enumStoredText(overrides.externalController));
    // The secret is written only for an open controller and only when it is not empty; in the
    // other cases a "secret" the profile brought stays as it is.
    if (overrides.externalController == ExternalControllerStatus::open && overrides.secret &&
        !overrides.secret->isEmpty())
        raw["secret"] = text(*overrides.secret);
    raw["external-ui"] = text(uiPath);
    raw["interface-name"] = "";
    raw["tcp-concurrent"] = overrides.tcpConcurrent;
    raw["unified-delay"] = overrides.unifiedDelay;
    raw["ipv6"] = overrides.ipv6;
    raw["log-level"] = std::string(enumName(overrides.logLevel));
    raw["keep-alive-interval"] = overrides.keepAliveInterval;
    raw["mixed-port"] = overrides.mixedPort;
    raw["port"] = overrides.port;
    raw["socks-port"] = overrides.socksPort;
    raw["redir-port"] = overrides.redirPort;
    raw["tproxy-port"] = overrides.tproxyPort;
    raw["find-process-mode"] = std::string(enumName(overrides.findProcessMode));
    raw["allow-lan"] = overrides.allowLan;
    raw["mode"] = std::string(enumName(overrides.mode));
}

void setTun(Json &raw, const Tun &tun)
{
    // The section is patched key by key, so TUN settings of the profile that are not named here
    // survive. setDns(), in contrast, replaces its section whole.
    Json &section = ensureObject(raw, "tun");
    section["enable"] = tun.enable;
    section["device"] = text(tun.device);
    section["dns-hijack"] = textList(tun.dnsHijack);
    section["stack"] = std::string(enumName(tun.stack));
    section["route-address"] = textList(tun.routeAddress);
    section["auto-route"] = tun.autoRoute;
    section["disable-icmp-forwarding"] = tun.disableIcmpForwarding;
    section["mtu"] = tun.mtu;
}

// The core reads sniffing ports only as texts; profiles often write them as numbers.
void sniffPortsAsText(Json &raw)
{
    const Json *sniffer = find(raw, "sniffer");
    // A "sniffer" that is not an object is passed over, but a "sniff" of a wrong kind inside a
    // proper one fails the build through objectAt().
    if (!sniffer || !sniffer->is_object() || !objectAt(*sniffer, "sniff"))
        return;
    for (auto &[name, entry] : raw["sniffer"]["sniff"].items()) {
        if (!entry.is_object() || !entry.contains("ports") || !entry["ports"].is_array())
            continue;
        for (Json &port : entry["ports"]) {
            // 443 becomes "443"; a range such as "8080-8880" is already a text and is kept.
            if (!port.is_string())
                port = port.dump();
        }
    }
}

void setProviderPaths(Json &raw, const QString &profileId, const ProvidersFilePath &filePath)
{
    // The object is made sure of before the providers are handled, so a "profile" of a wrong kind
    // fails the build here and the last line of this function can write into it.
    ensureObject(raw, "profile");
    const std::pair<const char *, QString> sections[] = {
        {"proxy-providers", QStringLiteral("proxies")},
        {"rule-providers", QStringLiteral("rules")}};
    for (const auto &[key, type] : sections) {
        // An absent section is skipped before raw[key] is used, since that lookup would add the
        // key with a null value.
        if (!objectAt(raw, key))
            continue;
        for (auto &[name, entry] : raw[key].items()) {
            // A provider without "type" compares as null and is skipped like one that is not
            // "http".
            if (!entry.is_object() || entry.value("type", Json()) != "http")
                continue;
            const Json *url = find(entry, "url");
            if (!url)
                continue;
            if (!url->is_string())
                typeError("String", *url);
            // The path depends on profile, kind and URL, and replaces one the profile wrote
            // itself. The right side is evaluated first, so `url` is read before a new "path" key
            // can move the entries it points into.
            entry["path"] = text(filePath(profileId, type, qText(*url)));
        }
    }
    raw["profile"]["store-selected"] = true;
}

void setHosts(Json &raw, const ClashConfig &overrides, const SetupInputs &inputs)
{
    // The order sets who wins for the same host: the profile's entry is replaced by the user's,
    // then by the connectivity check's fixed answers, and last by the remote mapping.
    Json &hosts = ensureObject(raw, "hosts");
    for (const auto &[host, value] : overrides.hosts)
        hosts[host.toStdString()] = splitValues(value);
    hosts[kConnectivityCheckHost] = Json::array({"131.107.255.255", "fd3e:4f5a:5b81::1"});
    const Json &remote = inputs.remoteHosts.value();
    if (!remote.is_object() || remote.empty())
        return;
    for (const auto &[host, value] : remote.items())
        hosts[host] = value;
    logLine(QStringLiteral("[RemoteHosts] Injected %1 host mappings from remote config")
                .arg(remote.size()));
}

void setDns(Json &raw, const ClashConfig &overrides, const SetupInputs &inputs)
{
    Json &dns = ensureObject(raw, "dns");
    const auto enable = dns.find("enable");
    // Only a boolean true counts as DNS switched on; a missing "enable" or the text "true" counts
    // as off.
    const bool profileDnsOn = enable != dns.end() && enable->is_boolean() && enable->get<bool>();
    // Three outcomes follow: profile DNS that is on and not overridden stays untouched; on and
    // overridden, it gives way to the overrides as they are; off, it gives way to the overrides
    // with the system resolver appended.
    if (profileDnsOn && !inputs.overrideDns)
        return;
    Dns record = overrides.dns;
    // A profile without DNS of its own still resolves what the overrides' servers cannot.
    if (!profileDnsOn)
        record.nameserver.append(QStringLiteral("system://"));
    Json section = toJson(record);
    // The policy is rebuilt from the record because its values are single texts there: "a, b" has
    // to become a list of two servers.
    Json policy = Json::object();
    for (const auto &[pattern, value] : record.nameserverPolicy)
        policy[pattern.toStdString()] = splitValues(value);
    section["nameserver-policy"] = std::move(policy);
    dns = std::move(section);
}

void setTunnels(Json &raw, const ClashConfig &overrides)
{
    if (overrides.tunnels.empty())
        return;
    // The user's tunnels go behind the profile's own. A "tunnels" that is no list fails the build,
    // though only when there is something to add.
    Json tunnels = listAt(raw, "tunnels");
    for (const auto &entry : overrides.tunnels)
        tunnels.push_back(toClashJson(entry));
    raw["tunnels"] = std::move(tunnels);
}

// "a|b" when the entry has its own filter "a", else "b".
void mergeExcludeFilter(Json &entry, const std::string &filter)
{
    const Json *own = find(entry, "exclude-filter");
    // An own filter that is empty or not a text is replaced, since joining an empty one would give
    // "|b", a pattern with an empty alternative that matches every name.
    if (own && own->is_string() && !own->get_ref<const std::string &>().empty())
        entry["exclude-filter"] = own->get<std::string>() + "|" + filter;
    else
        entry["exclude-filter"] = filter;
}

bool isEmptyList(const Json *value)
{
    // A value of another kind counts as not empty, so such a "use" keeps filterGroups() from
    // adding DIRECT.
    return !value || (value->is_array() && value->empty());
}

// A group that takes every proxy or every provider of the profile ("include-all" and its two
// halves): the core adds those members after this builder, so they are filtered like a
// provider's, by the group's "exclude-filter".
bool includesAll(const Json &group)
{
    for (const char *key : {"include-all", "include-all-proxies", "include-all-providers"}) {
        const Json *flag = find(group, key);
        if (flag && flag->is_boolean() && flag->get<bool>())
            return true;
    }
    return false;
}

// Works in passes: collect the names that are not nodes, match all node names, rewrite the groups,
// then pass the pattern on to the providers. Without a usable pattern only the groups' "timeout"
// is set.
void filterGroups(Json &raw, const SetupInputs &inputs, const PastLimit &pastLimit)
{
    const auto groups = raw.find("proxy-groups");
    if (groups == raw.end() || !groups->is_array())
        return;
    std::optional<CorePattern> filter;
    // An empty or invalid pattern leaves `filter` unset, which switches off every exclusion step
    // below.
    if (!inputs.nodeExcludeFilter.isEmpty()) {
        CorePattern pattern(inputs.nodeExcludeFilter);
        if (pattern.isValid())
            filter = std::move(pattern);
    }
    const std::string filterText = inputs.nodeExcludeFilter.toStdString();

    // Groups can list other groups as members. With the pattern "HK", a member "HK Auto" that is
    // itself a group stays, while a node "HK 01" is taken out.
    std::vector<std::string> known(kKnownOutbounds.begin(), kKnownOutbounds.end());
    for (const Json &group : *groups) {
        if (group.is_object() && group.contains("name") && group["name"].is_string())
            known.push_back(group["name"].get<std::string>());
    }
    const auto isKnown = [&known](const std::string &name) {
        return std::find(known.begin(), known.end(), name) != known.end();
    };
    // Groups list the same nodes over and over: each name is matched once, and all of them
    // before any is taken out, so that a filter that goes past the match limit takes out none.
    std::unordered_map<std::string, bool> matches;
    if (filter) {
        QStringList filtered; // the groups whose own proxies the filter is matched against
        for (const Json &group : *groups) {
            const Json *proxies = group.is_object() ? find(group, "proxies") : nullptr;
            if (!proxies || !proxies->is_array())
                continue;
            // Set only when the group lists at least one name that is put to the pattern, so
            // groups made of other groups alone are not reported.
            bool named = false;
            for (const Json &member : *proxies) {
                if (member.is_string() && !isKnown(member.get_ref<const std::string &>())) {
                    named = true;
                    const auto [it, inserted] =
                        matches.try_emplace(member.get_ref<const std::string &>(), false);
                    // The pattern runs only for a name seen for the first time; a repeated one
                    // keeps its first result.
                    if (inserted)
                        it->second = filter->matches(QString::fromStdString(it->first));
                }
            }
            if (named && group.contains("name") && group["name"].is_string())
                filtered.append(qText(group["name"]));
        }
        if (filter->pastLimit()) {
            // With no results left, excluded() answers false for each name and the listed proxies
            // stay. `filter` remains set, so the pattern text still reaches the "exclude-filter"
            // of providers and of groups that draw on them.
            matches.clear();
            logLine(QStringLiteral("[SetupConfig] the node exclusion went past its match limit "
                                   "and excludes nothing"));
            if (pastLimit && !filtered.isEmpty())
                pastLimit(filtered);
        }
    }
    const auto excluded = [&matches](const std::string &name) {
        const auto found = matches.find(name);
        return found != matches.end() && found->second;
    };

    for (Json &group : *groups) {
        if (!group.is_object())
            continue;
        if (filter) {
            const Json *use = find(group, "use");
            // Members that come from providers or from "include-all" are not listed here, so the
            // core has to filter them by the pattern text.
            if (use || includesAll(group))
                mergeExcludeFilter(group, filterText);
            const auto proxies = group.find("proxies");
            if (proxies != group.end() && proxies->is_array()) {
                Json kept = Json::array();
                for (Json &member : *proxies) {
                    // Members that are not texts, known names and nodes that do not match are
                    // kept, in their old order.
                    if (!member.is_string() || isKnown(member.get_ref<const std::string &>()) ||
                        !excluded(member.get_ref<const std::string &>()))
                        kept.push_back(std::move(member));
                }
                // A group must not end up without members: ["HK 01"] with "HK" excluded becomes
                // ["DIRECT"], unless providers or "include-all" can still fill it. "use" is looked
                // up again because mergeExcludeFilter() may have added a key and moved the group's
                // entries.
                if (kept.empty() && isEmptyList(find(group, "use")) && !includesAll(group))
                    kept.push_back("DIRECT");
                group["proxies"] = std::move(kept);
            }
        }
        // Outside the filter's branch, so each group that is an object gets the timeout, also when
        // nothing is excluded.
        group["timeout"] = inputs.healthCheckTimeout;
    }

    if (!filter)
        return;
    const auto providers = raw.find("proxy-providers");
    if (providers == raw.end() || !providers->is_object())
        return;
    for (auto &[name, entry] : providers->items()) {
        if (entry.is_object())
            mergeExcludeFilter(entry, filterText);
    }
}

// Covers `from` up to but not including `to`, which must not exceed the list's size.
QString ruleListText(const Json &rules, std::size_t from, std::size_t to)
{
    QStringList texts;
    for (std::size_t i = from; i < to; ++i)
        texts.append(qText(rules[i]));
    return QLatin1Char('[') + texts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

Json takeRules(Json &raw)
{
    Json rules = Json::array();
    // The first of the two keys that holds a list wins, even an empty list. A null "rules" is
    // removed and "rule" is tried next; a value of any other kind fails the build.
    for (const char *key : {"rules", "rule"}) {
        const auto it = raw.find(key);
        if (it == raw.end())
            continue;
        Json value = std::move(*it);
        raw.erase(key);
        if (value.is_null())
            continue;
        if (!value.is_array())
            typeError("List<dynamic>", value);
        rules = std::move(value);
        break;
    }
    const std::size_t count = rules.size();
    // With 5 rules the log shows entries 0 to 2 and 2 to 4; with 3 or fewer the first part already
    // shows them all and the last is "[]".
    logLine(QStringLiteral("[SetupConfig] profile rules count=%1, first3=%2, last3=%3")
                .arg(count)
                .arg(ruleListText(rules, 0, std::min<std::size_t>(3, count)),
                     count > 3 ? ruleListText(rules, count - 3, count) : QStringLiteral("[]")));
    return rules;
}

void prepend(Json &rules, const QStringList &front)
{
    // The core takes the first rule that matches, so rules put in front decide before the existing
    // ones. `front` keeps its own order.
    Json joined = textList(front);
    for (Json &rule : rules)
        joined.push_back(std::move(rule));
    rules = std::move(joined);
}

void setRules(Json &raw, const SetupInputs &inputs)
{
    Json rules = takeRules(raw);
    // The override rules apply only when no script is selected; with one, the rules it returned
    // are used instead.
    if (inputs.overrideData.enable && !inputs.script) {
        const QStringList running = inputs.overrideData.runningRule();
        // This type drops the profile's rules altogether; any other type puts the user's rules
        // before them.
        if (inputs.overrideData.rule.type == OverrideRuleType::override)
            rules = textList(running);
        else
            prepend(rules, running);
        logLine(QStringLiteral("[SetupConfig] after override rules count=%1").arg(rules.size()));
    }
    // What is prepended later ends up further ahead, so the final order is push service, private
    // ranges, the user's rules, the profile's rules.
    if (inputs.routeMode == RouteMode::bypassPrivate)
        prepend(rules, CoreConfigBuilder::privateRangeRules());
    if (inputs.fcmOptimization)
        prepend(rules, {CoreConfigBuilder::pushServiceRule()});
    logLine(QStringLiteral("[SetupConfig] final rules count=%1 to kernel").arg(rules.size()));
    // The core's name for the list; takeRules() has already taken the build's "rules" key out.
    raw["rule"] = std::move(rules);
}

// Room for the keys the build adds, made by moving the values over. The map's entries have
// constant keys, so when it grows by itself it copies every value, the whole proxy list
// included, each time.
void makeRoom(Json &raw, std::size_t added)
{
    auto &entries = raw.get_ref<Json::object_t &>();
    // Makes a repeated call cheap: a map that came straight from loadProfileConfig() still has its
    // room when patchLoaded() asks again.
    if (entries.capacity() >= entries.size() + added)
        return;
    Json::object_t roomy;
    roomy.reserve(entries.size() + added);
    // Appends through the vector base, because the map's own insertion first searches all entries
    // for the key, and the keys are already unique here.
    for (auto &entry : entries)
        roomy.std::vector<Json::object_t::value_type>::emplace_back(entry.first,
                                                                    std::move(entry.second));
    // References and iterators into the old entries end here, so callers take theirs afterwards.
    raw = Json(std::move(roomy));
}

// Every step after the load, in order, over the one map.
void patchLoaded(Json &raw, const ClashConfig &given, const SetupInputs &inputs,
                 const StepCalls &calls)
{
    ClashConfig overrides = given;
    // TUN's settings are worked out from the route mode and the fake-IP ranges on a copy, which
    // leaves the caller's overrides as given.
    overrides.tun =
        getRealTun(given.tun, inputs.routeMode, given.dns.fakeIpRange, given.dns.fakeIpRangeV6);

    // Checked again after loading, because a script may have returned something other than an
    // object.
    if (!raw.is_object())
        typeError("Map<String, dynamic>", raw);
    makeRoom(raw, kAddedKeys);
    setGeneralKeys(raw, overrides, inputs.uiPath);
    setTun(raw, overrides.tun);
    raw["geodata-loader"] = std::string(enumName(overrides.geodataLoader));
    sniffPortsAsText(raw);
    // Needs a profile id; buildRaw() returns before this step when there is none.
    setProviderPaths(raw, *inputs.profileId, calls.providersFilePath);
    raw["geox-url"] = toJson(overrides.geoXUrl);
    // A user agent of blanks alone counts as not set and gives way to the one from the inputs.
    const QString globalUa = overrides.globalUa.value_or(QString()).trimmed();
    raw["global-ua"] = text(globalUa.isEmpty() ? inputs.ua : globalUa);
    setHosts(raw, overrides, inputs);
    setDns(raw, overrides, inputs);
    // Ensured even when no override follows, so the core always finds the section; with the
    // override on, the profile's section is replaced whole. "sniffer" and "experimental" go the
    // same way.
    ensure(raw, "ntp");
    if (inputs.overrideNtp)
        raw["ntp"] = toJson(overrides.ntp);
    ensure(raw, "sniffer");
    if (inputs.overrideSniffer)
        raw["sniffer"] = toJson(overrides.sniffer);
    setTunnels(raw, overrides);
    ensure(raw, "experimental");
    if (inputs.overrideExperimental)
        raw["experimental"] = toJson(overrides.experimental);
    filterGroups(raw, inputs, calls.nodeExclusionPastLimit);
    setRules(raw, inputs);
}

QString uaOf(const Config &config)
{
    return config.patchClashConfig.globalUa.value_or(kUa);
}

// The parameters are taken by value, since a caller's references could be gone by the time the
// load resumes.
QCoro::Task<Json> loadProfileConfig(ProfileConfig profileConfig, QString profileId)
{
    Json raw = co_await profileConfig(std::move(profileId));
    if (!raw.is_object())
        typeError("Map<String, dynamic>", raw);
    // The room is made before "rules" is added below, so that insertion does not reallocate and
    // the iterator `rule` stays valid.
    makeRoom(raw, kAddedKeys);
    // The core hands its rules back under "rule"; the build and the scripts use "rules".
    // A core that already answers with "rules" keeps them.
    if (const auto rule = raw.find("rule"); rule != raw.end()) {
        raw["rules"] = std::move(*rule);
        raw.erase("rule");
    } else if (!raw.contains("rules")) {
        // Without either key a script still finds "rules", as null, and takeRules() reads that as
        // no rules.
        raw["rules"] = nullptr;
    }
    co_return raw;
}

QCoro::Task<Json> evaluateScript(std::shared_ptr<ScriptEvaluator> scripts,
                                 std::optional<QString> script, Json map)
{
    if (!script) {
        // No runner waits for a script that is no longer selected.
        scripts->release();
        co_return map;
    }
    // A script can reach into "proxy-providers" without testing for it first.
    ensure(map, "proxy-providers");
    auto evaluating = scripts->run(*script, std::move(map), Timings::current().userScript);
    Json evaluated = co_await std::move(evaluating);
    co_return evaluated;
}

// The steps read the settings only through `inputs`, which the caller read as the build started.
QCoro::Task<Json> buildRaw(StepCalls calls, std::shared_ptr<ScriptEvaluator> scripts,
                           ClashConfig overrides, SetupInputs inputs)
{
    // Without a profile nothing is loaded and no script runs.
    if (!inputs.profileId)
        co_return Json::object();
    // The load is awaited as an argument, so it has ended before evaluateScript() is entered; a
    // failure in it ends the build before the script runs.
    Json raw =
        co_await evaluateScript(std::move(scripts), inputs.script,
                                co_await loadProfileConfig(calls.profileConfig, *inputs.profileId));
    patchLoaded(raw, overrides, inputs, calls);
    co_return raw;
}

// `config` gives the profile's selections once the configuration is built.
QCoro::Task<SetupParams> buildSetupParams(StepCalls calls, std::function<const Config &()> config,
                                          std::shared_ptr<ScriptEvaluator> scripts,
                                          ClashConfig overrides, SetupInputs inputs)
{
    SetupParams params;
    // Copied out first, because `inputs` is moved into the build on the next statement.
    params.testUrl = inputs.testUrl;
    params.config = co_await buildRaw(std::move(calls), std::move(scripts), std::move(overrides),
                                      std::move(inputs));
    // The selections as they are now: a choice made during the build is not taken back.
    if (const Profile *profile = config().currentProfile())
        params.selectedMap = profile->selectedMap;
    co_return params;
}

SetupInputs readInputs(const CoreConfigBuilder::Sources &sources)
{
    // The reference is used only within this call; what the build needs is copied into `inputs`.
    const Config &config = sources.config();
    SetupInputs inputs;
    // Without a current profile the id stays unset, which is how buildRaw() knows that there is
    // nothing to build.
    if (const Profile *profile = config.currentProfile()) {
        inputs.profileId = profile->id;
        inputs.overrideData = profile->overrideData;
    }
    if (const Script *script = config.scriptProps.currentScript())
        inputs.script = script->content;
    inputs.overrideDns = config.overrideDns;
    inputs.overrideNtp = config.overrideNtp;
    inputs.overrideSniffer = config.overrideSniffer;
    inputs.overrideExperimental = config.overrideExperimental;
    inputs.nodeExcludeFilter = config.nodeExcludeFilter;
    inputs.healthCheckTimeout = config.healthCheckTimeout;
    inputs.routeMode = config.networkProps.routeMode;
    inputs.fcmOptimization = config.vpnProps.fcmOptimization;
    inputs.testUrl = config.appSetting.testUrl;
    // This callback and the one for remote hosts may be left unset; the inputs then keep their
    // defaults.
    if (sources.uiPath)
        inputs.uiPath = sources.uiPath();
    if (config.appSetting.enableRemoteHostsMapping && sources.remoteHostsMapping)
        inputs.remoteHosts = sources.remoteHostsMapping();
    inputs.ua = uaOf(config);
    return inputs;
}

} // namespace

const QString &CoreConfigBuilder::defaultUa()
{
    return kUa;
}

const QStringList &CoreConfigBuilder::privateRangeRules()
{
    // "no-resolve" keeps these rules from causing a DNS lookup for connections made by domain
    // name.
    static const QStringList rules{QStringLiteral("IP-CIDR,10.0.0.0/8,DIRECT,no-resolve"),
                                   QStringLiteral("IP-CIDR,172.16.0.0/12,DIRECT,no-resolve"),
                                   QStringLiteral("IP-CIDR,192.168.0.0/16,DIRECT,no-resolve"),
                                   QStringLiteral("IP-CIDR,169.254.0.0/16,DIRECT,no-resolve"),
                                   QStringLiteral("IP-CIDR,127.0.0.0/8,DIRECT,no-resolve"),
                                   QStringLiteral("IP-CIDR6,fd00::/8,DIRECT,no-resolve"),
                                   QStringLiteral("IP-CIDR6,fe80::/10,DIRECT,no-resolve")};
    return rules;
}

const QString &CoreConfigBuilder::pushServiceRule()
{
    static const QString rule = QStringLiteral("DOMAIN,mtalk.google.com,DIRECT");
    return rule;
}

// The evaluator's path is read from m_sources, as `sources` has been moved from by then. This
// needs m_sources to stay declared before m_scripts.
CoreConfigBuilder::CoreConfigBuilder(Sources sources)
    : m_sources(std::move(sources))
    , m_scripts(std::make_shared<ScriptEvaluator>(
          ScriptEvaluator::Settings{.runnerPath = m_sources.scriptRunnerPath}))
{
}

QCoro::Task<Json> CoreConfigBuilder::getProfileConfig(QString profileId) const
{
    return loadProfileConfig(m_sources.profileConfig, std::move(profileId));
}

QCoro::Task<Json> CoreConfigBuilder::handleEvaluate(Json map) const
{
    // Only the script is used from the snapshot, read when the call is made, so selecting another
    // one later does not affect this evaluation.
    return evaluateScript(m_scripts, readInputs(m_sources).script, std::move(map));
}

QCoro::Task<Json> CoreConfigBuilder::patchRawConfig(ClashConfig overrides) const
{
    // The settings are read at this call, whereas getSetupParams() takes inputs its caller may
    // have read earlier.
    return buildRaw(stepCallsOf(m_sources), m_scripts, std::move(overrides), readInputs(m_sources));
}

QCoro::Task<SetupParams> CoreConfigBuilder::getSetupParams(ClashConfig overrides,
                                                           SetupInputs inputs) const
{
    return buildSetupParams(stepCallsOf(m_sources), m_sources.config, m_scripts,
                            std::move(overrides), std::move(inputs));
}

SetupInputs CoreConfigBuilder::setupInputs() const
{
    return readInputs(m_sources);
}

QString CoreConfigBuilder::ua() const
{
    return uaOf(m_sources.config());
}

CoreState CoreConfigBuilder::getCoreState() const
{
    const Config &config = m_sources.config();
    CoreState state;
    state.vpnProps = config.vpnProps;
    state.onlyStatisticsProxy = config.appSetting.onlyStatisticsProxy;
    // The profile's id stands in for a missing label; without a profile the name keeps its
    // default.
    if (const Profile *profile = config.currentProfile())
        state.currentProfileName = profile->label.value_or(profile->id);
    state.bypassDomain = config.networkProps.bypassDomain;
    return state;
}
