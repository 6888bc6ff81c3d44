/*
 * Checks how the core's configuration is read from JSON, filled with defaults and written back.
 * Single sections are read through fromJson, where a bad value throws; read as part of a
 * ClashConfig, a bad value inside several of the sections makes that section fall back to its
 * defaults and leaves the rest alone. The round-trip tests then write a value, read it again and
 * compare both the objects and their text, so a key or field added on one side only shows up here.
 */
#include "models/clash_config.h"
#include "models/int_text.h"
#include "models/record/tree.h"
#include "models/rule.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {
// Malformed text makes parse throw, so a typing error in a test's JSON ends that test instead of
// passing as an empty object.
Json J(const char *text)
{
    return Json::parse(text);
}

// Keeps the order in which the object stores its keys, so a comparison with this list checks the
// order as well as the names.
std::vector<std::string> keysOf(const Json &object)
{
    std::vector<std::string> keys;
    for (const auto &[key, value] : object.items())
        keys.push_back(key);
    return keys;
}

// Collects the warnings that the section readers log.
class WarningLog {
public:
    // qInstallMessageHandler returns the handler it replaces; the destructor puts that one back,
    // so the capture lasts exactly as long as the object.
    WarningLog() { previous = qInstallMessageHandler(&WarningLog::handle); }
    ~WarningLog() { qInstallMessageHandler(previous); }
    // Static because Qt takes a plain function as handler, which has no object to write to. The
    // lines therefore outlive each WarningLog, and a test has to clear them itself.
    static inline QStringList lines;

private:
    // The message type is ignored: debug output logged meanwhile would be collected too and would
    // change the number of lines.
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        lines << message;
    }
    QtMessageHandler previous;
};
} // namespace

TEST(IntText, ReadsDecimalAndHexadecimalWithinRange)
{
    // Spaces around the number, a sign and either case of the hexadecimal prefix are accepted:
    // "-0X1f" is -(16 + 15) = -31. One past INT64_MAX gives no value instead of wrapping round,
    // and a bare "0x" has no digits to read.
    const struct {
        const char *text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"42", 42},
        {" +7 ", 7},
        {"-0X1f", -31},
        {"0x10", 16},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"1.5", std::nullopt},
        {"0x", std::nullopt},
        {"", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseIntText(QString::fromLatin1(c.text)), c.value);
    }
}

TEST(Tun, SafeReaderFallsBackToTheWholeDefault)
{
    const Tun defaults;
    EXPECT_FALSE(defaults.enable);
    EXPECT_EQ(defaults.device, "Tavrix");
    EXPECT_EQ(defaults.stack, TunStack::system);
    EXPECT_EQ(defaults.dnsHijack, QStringList{"any:53"});
    EXPECT_TRUE(defaults.disableIcmpForwarding);
    EXPECT_EQ(defaults.mtu, 4064);

    // Each text pairs a valid enable with one bad value: an unknown stack, a number given as text,
    // a list item that is no string. The result equals Tun(), so the valid enable is lost with the
    // rest, while the port and mode beside the section survive.
    for (const char *tun : {R"({"enable":true,"stack":"lwip"})", R"({"enable":true,"mtu":"1500"})",
                            R"({"enable":true,"dns-hijack":[53]})"}) {
        SCOPED_TRACE(tun);
        const auto config =
            fromJson<ClashConfig>(Json{{"tun", J(tun)}, {"mixed-port", 7000}, {"mode", "global"}});
        EXPECT_EQ(config.tun, Tun());
        EXPECT_EQ(config.mixedPort, 7000);
        EXPECT_EQ(config.mode, Mode::global);
    }
}

TEST(Tun, ReadsNullsEmptyListsAndFractions)
{
    // Null counts as missing and gives the default, but an empty list is a value of its own and
    // stays empty. Fractions lose their decimals: 1500.7 becomes 1500, not 1501.
    const auto tun = fromJson<Tun>(J(R"({"device":null,"dns-hijack":[],"mtu":1500.7})"));
    EXPECT_EQ(tun.device, "Tavrix");
    EXPECT_TRUE(tun.dnsHijack.isEmpty());
    EXPECT_EQ(tun.mtu, 1500);
    // Compared as text, so the order of the keys is fixed along with their values.
    EXPECT_EQ(toJson(Tun()).dump(),
              R"({"enable":false,"device":"Tavrix","auto-route":false,"stack":"system",)"
              R"("dns-hijack":["any:53"],"route-address":[],"disable-icmp-forwarding":true,)"
              R"("mtu":4064})");
}

TEST(Tun, EffectiveTunRoutesByItself)
{
    Tun stored;
    stored.routeAddress = {"10.0.0.0/8"};
    stored.device = "utun9";
    for (auto mode : {RouteMode::bypassPrivate, RouteMode::config}) {
        const Tun real = getRealTun(stored, mode, QString("198.18.0.1/16"), std::nullopt);
        EXPECT_TRUE(real.autoRoute);
        EXPECT_TRUE(real.routeAddress.isEmpty());
        EXPECT_FALSE(real.enable);
        // Built from the stored value, so the comparison also proves that the device and all other
        // compared fields pass through untouched.
        Tun expected = stored;
        expected.autoRoute = true;
        expected.routeAddress.clear();
        EXPECT_EQ(real, expected);
    }
}

TEST(Dns, EmptyObjectGivesDefaultsAndAllKeys)
{
    const auto dns = fromJson<Dns>(J("{}"));
    EXPECT_EQ(dns, Dns());
    const Json json = toJson(dns);
    // A new field in Dns that is written out changes this number, so the count has to be kept in
    // step with the writer.
    EXPECT_EQ(json.size(), 22u);
    EXPECT_EQ(json["fallback-filter"].dump(),
              R"({"geoip":false,"geoip-code":"CN","geosite":[],"ipcidr":[],"domain":[]})");
    EXPECT_EQ(json["enhanced-mode"], "fake-ip");
    EXPECT_EQ(
        keysOf(json["nameserver-policy"]),
        (std::vector<std::string>{"+.internal.example.com", "geosite:cn", "geosite:private", "*"}));
}

TEST(Dns, ReadsValuesAndFallsBackOnAnyBadValue)
{
    EXPECT_TRUE(fromJson<Dns>(J(R"({"nameserver":[]})")).nameserver.isEmpty());
    // Unlike the empty list above, null brings back the default server.
    EXPECT_EQ(fromJson<Dns>(J(R"({"nameserver":null})")).nameserver, QStringList{"1.1.1.1"});
    EXPECT_EQ(fromJson<Dns>(J(R"({"fake-ip-ttl":2.9})")).fakeIpTtl, 2);
    EXPECT_EQ(fromJson<Dns>(J(R"({"enhanced-mode":"redir-host"})")).enhancedMode,
              DnsMode::redirHost);
    const auto rule = fromJson<Dns>(J(R"({"fake-ip-filter-mode":"rule"})"));
    EXPECT_EQ(toJson(rule)["fake-ip-filter-mode"], "rule");

    // One bad value is enough, even deep inside nameserver-policy or fallback-filter, to discard
    // the section together with its valid enable.
    for (const char *dns :
         {R"({"enable":false,"fake-ip-ttl":"2"})", R"({"enable":false,"enhanced-mode":"fakeip"})",
          R"({"enable":false,"nameserver-policy":{"a":1}})",
          R"({"enable":false,"nameserver":["1.1.1.1",2]})",
          R"({"enable":false,"fallback-filter":{"geoip":"yes"}})"}) {
        SCOPED_TRACE(dns);
        EXPECT_EQ(fromJson<ClashConfig>(Json{{"dns", J(dns)}}).dns, Dns());
    }
}

TEST(Dns, EnumerationTextsAreStrict)
{
    // Read directly, the section throws where ClashConfig would fall back. The spelling has to
    // match exactly, so "fakeIp" is refused although "fake-ip" is listed.
    try {
        fromJson<Dns>(J(R"({"enhanced-mode":"fakeIp"})"));
        FAIL() << "fakeIp is no stored text";
    } catch (const EnumArgumentError &error) {
        EXPECT_STREQ(error.what(), "`fakeIp` is not one of the supported values: normal, "
                                   "fake-ip, redir-host, hosts");
    }
}

TEST(Dns, FullObjectRoundTripsKeyForKey)
{
    Dns dns;
    dns.listen = "127.0.0.1:53";
    dns.cacheAlgorithm = CacheAlgorithm::lru;
    dns.enhancedMode = DnsMode::hosts;
    dns.fakeIpFilterMode = FilterMode::whitelist;
    dns.nameserverPolicy = {{"*.corp", "10.1.1.1, 10.1.1.2"}};
    dns.fallback = {"8.8.8.8"};
    dns.fallbackFilter.geoip = true;
    dns.fallbackFilter.domain = {"+.google.com"};
    const Json json = toJson(dns);
    EXPECT_EQ(fromJson<Dns>(json), dns);
    // Equality of the objects covers only compared fields; the text comparison also catches a
    // changed key, order or form.
    EXPECT_EQ(toJson(fromJson<Dns>(json)).dump(), json.dump());

    Dns changed = dns;
    // Switching one nested flag and back shows that the filter is compared by its content, not by
    // where it came from.
    changed.fallbackFilter.geoip = false;
    EXPECT_NE(changed, dns);
    changed.fallbackFilter.geoip = true;
    EXPECT_EQ(changed, dns);
}

TEST(Sniffer, DefaultsAndTheirJson)
{
    const auto sniffer = fromJson<Sniffer>(J("{}"));
    EXPECT_EQ(sniffer, Sniffer());
    const Json json = toJson(sniffer);
    EXPECT_EQ(json.size(), 11u);
    EXPECT_EQ(json["override-destination"], false);
    // An unset override is written as an explicit null, which keeps it apart from the true that
    // HTTP carries.
    EXPECT_EQ(json["sniff"]["TLS"].dump(),
              R"({"ports":["443","8443"],"override-destination":null})");
    EXPECT_EQ(json["sniff"]["HTTP"]["override-destination"], true);
    EXPECT_EQ(json["skip-dst-address"].size(), 14u);
}

TEST(Sniffer, ReadsProtocolEntriesAndRenamedKeys)
{
    // The given entries replace the default protocols and are not merged with them, hence a size
    // of 1. The port number 80 is stored as the text "80", so that it can stand beside a range.
    const auto one = fromJson<Sniffer>(J(R"({"sniff":{"HTTP":{"ports":[80,"8080-8880"]}}})"));
    ASSERT_EQ(one.sniff.size(), 1u);
    EXPECT_EQ(*one.sniff.find("HTTP"), (SnifferConfig{{"80", "8080-8880"}, std::nullopt}));
    // An empty object switches all protocols off, whereas null restores the default ones.
    EXPECT_TRUE(fromJson<Sniffer>(J(R"({"sniff":{}})")).sniff.empty());
    EXPECT_EQ(fromJson<Sniffer>(J(R"({"sniff":null})")).sniff, Sniffer().sniff);

    // These keys differ from the field names port and overrideDest, so reading and writing have to
    // agree on the JSON spelling.
    const auto renamed =
        fromJson<Sniffer>(J(R"({"port-whitelist":["80"],"override-destination":true})"));
    EXPECT_EQ(renamed.port, QStringList{"80"});
    EXPECT_TRUE(renamed.overrideDest);
    EXPECT_EQ(toJson(renamed)["port-whitelist"].dump(), R"(["80"])");

    const auto empty = fromJson<SnifferConfig>(J(R"({"ports":[]})"));
    EXPECT_EQ(toJson(empty).dump(), R"({"ports":[],"override-destination":null})");

    // Ports given as bare text and a domain given as a number are both bad values; the whole
    // section falls back, enable included.
    for (const char *sniffer : {R"({"enable":false,"sniff":{"TLS":{"ports":"443"}}})",
                                R"({"enable":false,"skip-domain":[1]})"}) {
        SCOPED_TRACE(sniffer);
        EXPECT_EQ(fromJson<ClashConfig>(Json{{"sniffer", J(sniffer)}}).sniffer, Sniffer());
    }
}

TEST(SmallSections, ReadWithDefaultsAndFallBackWhole)
{
    // The fraction is cut off, 123.7 to 123, and the interval that is not mentioned takes its
    // default.
    const auto ntp = fromJson<Ntp>(J(R"({"port":123.7})"));
    EXPECT_EQ(ntp.port, 123);
    EXPECT_EQ(ntp.interval, 60);
    // Numeric text is not converted in this section: "123" counts as a bad value.
    EXPECT_EQ(fromJson<ClashConfig>(J(R"({"ntp":{"enable":false,"port":"123"}})")).ntp, Ntp());

    // Naming one key must not switch the others off; the two missing ones keep their default of
    // true.
    const auto experimental = fromJson<Experimental>(J(R"({"dialer-ip4p-convert":true})"));
    EXPECT_TRUE(experimental.quicGoDisableGso);
    EXPECT_TRUE(experimental.quicGoDisableEcn);
    EXPECT_TRUE(experimental.dialerIp4pConvert);

    const auto geo = fromJson<GeoXUrl>(J(R"({"mmdb":"x"})"));
    EXPECT_EQ(geo.mmdb, "x");
    EXPECT_EQ(geo.asn, GeoXUrl().asn);
    // The bad asn takes the valid mmdb down with it, unlike the case above, where a missing asn
    // was simply filled in.
    EXPECT_EQ(fromJson<ClashConfig>(J(R"({"geox-url":{"mmdb":"x","asn":5}})")).geoXUrl, GeoXUrl());
    EXPECT_EQ(fromJson<ClashConfig>(J(R"({"geox-url":null})")).geoXUrl, GeoXUrl());
}

TEST(TunnelEntry, CoreFormAndSummary)
{
    // The id appears in neither the core form nor the summary.
    TunnelEntry entry{"id-1", QStringList{"tcp", "udp"}, QString("127.0.0.1:6553"),
                      QString("114.114.114.114:53"), std::nullopt};
    EXPECT_EQ(
        toClashJson(entry).dump(),
        R"({"network":["tcp","udp"],"address":"127.0.0.1:6553","target":"114.114.114.114:53"})");
    EXPECT_EQ(displayValue(entry), "tcp/udp, 127.0.0.1:6553, 114.114.114.114:53");

    // Empty is not the same as unset: the core form and the summary leave out both, but the stored
    // JSON keeps them as [] and "" so that they read back as they were.
    entry.network = QStringList();
    entry.proxyName = QString();
    EXPECT_EQ(toClashJson(entry).dump(),
              R"({"address":"127.0.0.1:6553","target":"114.114.114.114:53"})");
    EXPECT_EQ(displayValue(entry), "127.0.0.1:6553, 114.114.114.114:53");
    EXPECT_EQ(toJson(entry)["network"].dump(), "[]");
    EXPECT_EQ(toJson(entry)["proxyName"], "");

    const TunnelEntry bare{"only-id"};
    EXPECT_EQ(toClashJson(bare).dump(), "{}");
    EXPECT_EQ(displayValue(bare), "");
    // A field that was never set is stored as null, which is what lets the entry read back equal.
    EXPECT_EQ(toJson(bare)["network"], nullptr);
    EXPECT_EQ(fromJson<TunnelEntry>(toJson(bare)), bare);
    // The id is the one thing an entry cannot do without; a missing one throws instead of giving
    // an empty id.
    EXPECT_THROW(fromJson<TunnelEntry>(J(R"({"address":"127.0.0.1:6553"})")), JsonTypeError);
}

TEST(ProxyGroup, LenientKeys)
{
    // Optional keys are read leniently here, unlike in the sections above: "300" becomes 300,
    // "TRUE" becomes true, and the number among the proxies is dropped while its neighbours stay.
    // What cannot be converted, such as true for a count or "yes" for a flag, becomes unset and
    // does not throw.
    const auto group = fromJson<ProxyGroup>(
        J(R"({"name":"auto","type":"url-test","interval":"300","lazy":"TRUE",)"
          R"("proxies":["a",1,"b"],"timeout":300.9,"max-failed-times":true,"hidden":"yes"})"));
    EXPECT_EQ(group.type, GroupType::URLTest);
    EXPECT_EQ(group.interval, 300);
    EXPECT_EQ(group.lazy, true);
    EXPECT_EQ(group.proxies, (QStringList{"a", "b"}));
    EXPECT_EQ(group.timeout, 300);
    EXPECT_EQ(group.maxFailedTimes, std::nullopt);
    EXPECT_EQ(group.hidden, std::nullopt);

    // Leniency has limits: a single text is not taken as a list, and the space in " true" is not
    // trimmed away.
    const auto other = fromJson<ProxyGroup>(
        J(R"({"name":"g","type":"select","proxies":"a","interval":"abc","hidden":" true",)"
          R"("exclude-filter":"x"})"));
    EXPECT_EQ(other.type, GroupType::Selector);
    EXPECT_EQ(other.proxies, std::nullopt);
    EXPECT_EQ(other.interval, std::nullopt);
    EXPECT_EQ(other.hidden, std::nullopt);
    EXPECT_EQ(other.excludeFilter, std::nullopt);

    // Name and type are required, and the type has to be in its stored spelling: "select" is read,
    // "Select" and "Selector" are not. A url of the wrong kind throws too, so leniency does not
    // reach every optional key.
    for (const char *bad :
         {R"({"name":"g","type":"Selector"})", R"({"name":"g","type":"Select"})", R"({"name":"g"})",
          R"({"type":"select"})", R"({"name":"g","type":"select","url":5})"}) {
        SCOPED_TRACE(bad);
        EXPECT_ANY_THROW(fromJson<ProxyGroup>(J(bad)));
    }
}

TEST(ProxyGroup, WrittenGroupsReadBackEqual)
{
    // Runs over all enumerators, so a group type added later without matching texts for reading
    // and writing fails here.
    for (auto type : enumValues<GroupType>()) {
        ProxyGroup group{"g", type};
        group.use = QStringList{"provider"};
        group.excludeFilter = "HK";
        group.expectedStatus = Json("200/302");
        group.maxFailedTimes = 5;
        const Json json = toJson(group);
        EXPECT_EQ(json.size(), 15u);
        EXPECT_EQ(json["expected-filter"], "HK");
        EXPECT_FALSE(json.contains("exclude-filter"));
        EXPECT_EQ(fromJson<ProxyGroup>(json), group);
    }
    EXPECT_EQ(toJson(ProxyGroup{"g", GroupType::LoadBalance})["type"], "load-balance");
    // The status keeps the JSON kind it came with: a number stays a number, just as "200/302"
    // above stays text.
    EXPECT_EQ(fromJson<ProxyGroup>(J(R"({"name":"g","type":"fallback","expected-status":204})"))
                  .expectedStatus,
              Json(204));
}

TEST(Rule, BothKeysRequired)
{
    EXPECT_EQ(fromJson<Rule>(J(R"({"id":"1","value":"MATCH,DIRECT"})")),
              (Rule{"1", "MATCH,DIRECT"}));
    EXPECT_THROW(fromJson<Rule>(J(R"({"value":"MATCH,DIRECT"})")), JsonTypeError);
}

TEST(ClashConfig, AppDefaultsFillOnlyMissingValues)
{
    // The two values are the port and the keep-alive interval that stand in when the JSON leaves
    // them out.
    const AppDefaults app{9000, 45};
    const auto empty = clashConfigWithAppDefaults(J("{}"), app);
    EXPECT_EQ(empty.mixedPort, 9000);
    EXPECT_EQ(empty.keepAliveInterval, 45);
    ClashConfig expected = defaultClashConfig(app);
    EXPECT_EQ(empty, expected);
    EXPECT_EQ(clashConfigWithAppDefaults(J("{}")), ClashConfig());

    // A null is treated like a missing key, so the app's 9000 applies.
    const auto nulls = clashConfigWithAppDefaults(J(R"({"mixed-port":null})"), app);
    EXPECT_EQ(nulls.mixedPort, 9000);
    // 7888 is also the built-in default, yet it must win over 9000: what counts is that the key is
    // present, not whether its value differs from the default.
    const auto stored =
        clashConfigWithAppDefaults(J(R"({"mixed-port":7888,"keep-alive-interval":30})"), app);
    EXPECT_EQ(stored.mixedPort, 7888);
    EXPECT_EQ(stored.keepAliveInterval, 30);
    EXPECT_EQ(fromJson<ClashConfig>(J(R"({"mixed-port":7890.9})")).mixedPort, 7890);
    // Only the range of int is enforced; a negative port is kept as it is.
    EXPECT_EQ(fromJson<ClashConfig>(J(R"({"mixed-port":-5})")).mixedPort, -5);
    // Out-of-range numbers are clamped, never converted with undefined results.
    EXPECT_EQ(fromJson<ClashConfig>(J(R"({"mixed-port":1e30})")).mixedPort, INT_MAX);
    EXPECT_EQ(fromJson<ClashConfig>(J(R"({"mixed-port":-5000000000})")).mixedPort, INT_MIN);
    EXPECT_EQ(fromJson<ClashConfig>(J("{}")).mixedPort, 7888);
}

TEST(ClashConfig, KeyByKeyReading)
{
    // A value that is present but not understood means always, whether it is text or a number.
    // Only null, a missing key or "off" itself gives off.
    const struct {
        const char *json;
        FindProcessMode mode;
    } findProcess[] = {{R"({"find-process-mode":"strict"})", FindProcessMode::always},
                       {R"({"find-process-mode":3})", FindProcessMode::always},
                       {R"({"find-process-mode":null})", FindProcessMode::off},
                       {R"({"find-process-mode":"off"})", FindProcessMode::off},
                       {R"({})", FindProcessMode::off}};
    for (const auto &c : findProcess) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(fromJson<ClashConfig>(J(c.json)).findProcessMode, c.mode);
    }

    EXPECT_EQ(fromJson<ClashConfig>(J(R"({"mode":"global"})")).mode, Mode::global);
    // A null section is treated as missing, but text such as "on" in its place throws, as the list
    // of bad values below shows.
    EXPECT_EQ(fromJson<ClashConfig>(J(R"({"tun":null})")).tun, Tun());
    EXPECT_EQ(
        fromJson<ClashConfig>(J(R"({"external-controller":"127.0.0.1:9090"})")).externalController,
        ExternalControllerStatus::open);
    EXPECT_EQ(fromJson<ClashConfig>(J(R"({"external-controller":""})")).externalController,
              ExternalControllerStatus::close);
    // The key is "rule", not "rules": the unknown key is ignored, and with it the items that would
    // be bad under the right name.
    EXPECT_TRUE(fromJson<ClashConfig>(J(R"({"rules":[1,2]})")).rule.isEmpty());
    const auto hosts =
        fromJson<ClashConfig>(J(R"({"hosts":{"b.test":"1.1.1.1","a.test":"2.2.2.2"}})"));
    // The hosts keep the order of the JSON and are not sorted by name.
    EXPECT_EQ(hosts.hosts.keys(), (QStringList{"b.test", "a.test"}));

    // Outside the recoverable sections a bad value fails the whole read. This covers a section of
    // the wrong kind ("dns" as a list), a controller address other than the accepted one, and a
    // bad item within the rules, hosts, tunnels or proxy groups.
    for (const char *bad :
         {R"({"mixed-port":"7890"})", R"({"mode":"Rule"})", R"({"allow-lan":1})", R"({"tun":"on"})",
          R"({"dns":[]})", R"({"external-controller":"0.0.0.0:9090"})",
          R"({"rule":["MATCH,DIRECT",1]})", R"({"hosts":{"a":1}})", R"({"secret":5})",
          R"({"tunnels":[{"address":"x"}]})", R"({"proxy-groups":[{"name":"g","type":"x"}]})"}) {
        SCOPED_TRACE(bad);
        EXPECT_ANY_THROW(fromJson<ClashConfig>(J(bad)));
    }
}

TEST(ClashConfig, WriterEmitsEveryKeyAndRoundTrips)
{
    const Json json = toJson(ClashConfig());
    // Unset fields are written too, as null or as "", so the count stays the same whatever the
    // configuration holds.
    EXPECT_EQ(json.size(), 29u);
    for (const char *key : {"global-ua", "secret", "external-ui-name", "external-ui-url"})
        EXPECT_TRUE(json.at(key).is_null()) << key;
    EXPECT_EQ(json["external-controller"], "");

    // Fields are moved off their defaults across the sections, because a field that reading or
    // writing skips would go unnoticed if it still had its default.
    ClashConfig config;
    config.mixedPort = 7890;
    config.mode = Mode::direct;
    config.logLevel = LogLevel::debug;
    config.findProcessMode = FindProcessMode::always;
    config.tun.enable = true;
    config.dns.enable = false;
    config.ntp.server = "time.example.net";
    config.sniffer.sniff = {{"TLS", SnifferConfig{{"443"}, false}}};
    config.tunnels = {TunnelEntry{"t", QStringList{"tcp"}, QString("127.0.0.1:1"), std::nullopt,
                                  QString("DIRECT")}};
    config.experimental.dialerIp4pConvert = true;
    config.geoXUrl.geosite = "https://example.test/geosite.dat";
    config.geodataLoader = GeodataLoader::standard;
    config.proxyGroups = {ProxyGroup{"g", GroupType::Relay, QStringList{"a"}}};
    config.rule = {"MATCH,DIRECT"};
    config.globalUa = "clash";
    config.externalController = ExternalControllerStatus::open;
    config.secret = "s3cret";
    config.externalUiName = "ui";
    config.hosts = {{"a.test", "1.2.3.4"}};
    const Json written = toJson(config);
    // The defaults 1 and 2 match neither the port nor the interval, so either of them showing up
    // in the result would break the equality.
    EXPECT_EQ(clashConfigWithAppDefaults(written, AppDefaults{1, 2}), config);
    EXPECT_EQ(toJson(fromJson<ClashConfig>(written)).dump(), written.dump());
    // The secret is part of the written JSON but has to stay out of the printable text.
    EXPECT_FALSE(config.toString().contains("s3cret"));
}

TEST(ClashConfig, SectionFallbackIsLogged)
{
    WarningLog log;
    // The list is shared by all WarningLog objects, so lines left by an earlier capture would
    // upset the count.
    WarningLog::lines.clear();
    fromJson<ClashConfig>(J(R"({"dns":{"enhanced-mode":"fakeip"}})"));
    // Exactly one line for one bad section; it has to name the section, since the read itself
    // succeeds and gives no other sign.
    ASSERT_EQ(WarningLog::lines.size(), 1);
    EXPECT_TRUE(WarningLog::lines[0].startsWith("[ClashConfig]"));
    EXPECT_TRUE(WarningLog::lines[0].contains("\"dns\""));
}
