/*
 * Checks that a profile, the user's overrides and the application's settings are turned into the
 * right configuration for the core. A test takes a fresh baseline(), alters it, lets builderFor()
 * wire it to a CoreConfigBuilder and runs the returned task to its end with runTask(). The tables
 * hold functions that change the inputs, so one test body serves many settings, and results are
 * compared as JSON text. The builder reads its inputs through references, so the Inputs must
 * outlive it, and a change made between two builds reaches the second. The script tests also need
 * the runner program found through an environment variable.
 */
#include "common/async/timings.h"
#include "config_document.h"
#include "core_config/core_config_builder.h"
#include "core_config/script_evaluator.h"
#include "support/run_task.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <functional>

namespace {

// A profile as a subscription delivers it: both provider kinds, a group over a provider, a
// TUN section of its own, sniffing ports as numbers, DNS of its own (off) and four rules.
const char *const kProfileYaml = R"(mixed-port: 7890
allow-lan: true
mode: global
dns:
  enable: false
  nameserver: [223.5.5.5]
tun:
  enable: false
  device: utun9
  strict-route: true
sniffer:
  enable: true
  sniff:
    HTTP:
      ports: [80, 8080-8880]
    TLS:
      ports: [443]
proxies:
  - {name: HK-01, type: ss, server: 127.0.0.1, port: 1001, cipher: aes-128-gcm, password: a}
  - {name: US-01, type: ss, server: 127.0.0.1, port: 1002, cipher: aes-128-gcm, password: b}
  - {name: Expired-Info, type: ss, server: 127.0.0.1, port: 1003, cipher: aes-128-gcm, password: c}
proxy-groups:
  - {name: Proxy, type: select, proxies: [Auto, HK-01, US-01, Expired-Info, DIRECT]}
  - {name: Auto, type: url-test, use: [remote], proxies: [HK-01, US-01]}
  - {name: Info, type: select, proxies: [Expired-Info]}
proxy-providers:
  remote: {type: http, url: "https://sub.example.test/nodes.yaml", interval: 3600}
  local: {type: file, path: ./local.yaml, exclude-filter: "Test"}
rule-providers:
  ads: {type: http, url: "https://rules.example.test/ads.yaml", behavior: domain}
rules:
  - DOMAIN-SUFFIX,example.test,Proxy
  - GEOIP,CN,DIRECT
  - IP-CIDR,1.2.3.0/24,REJECT,no-resolve
  - MATCH,Proxy
)";

// What one build can read, gathered so that a table row can change it through a single function.
// The overrides travel as an argument of the build call; the rest is reached through the sources
// set in builderFor().
struct Inputs {
    Config config;
    ClashConfig overrides;
    // Rows append a second top-level key to this text to replace a section: after "tun: [1]" the
    // list counts and the mapping above it does not. Text assigned outright drops the whole
    // profile instead.
    std::string yaml = kProfileYaml;
    Json remoteHosts = Json::object();
    QString uiPath = QStringLiteral("/home/u/.tavrix/ui");
};

using Change = std::function<void(Inputs &)>;

// Each call returns new values, so no row sees what another one changed. Route mode is set to
// config because bypassPrivate puts private-range rules ahead of the profile's, which would shift
// the indexes that rows look at.
Inputs baseline()
{
    Inputs in;
    Profile profile;
    profile.id = QStringLiteral("p1");
    profile.label = QStringLiteral("Work");
    profile.selectedMap.insert(QStringLiteral("Proxy"), QStringLiteral("US-01"));
    in.config.profiles.push_back(profile);
    in.config.currentProfileId = profile.id;
    in.config.appSetting.testUrl = QStringLiteral("https://probe.example.test/generate_204");
    in.config.networkProps.routeMode = RouteMode::config;
    return in;
}

// Relies on the one profile that baseline() adds; the list must not be empty.
Profile &currentProfile(Inputs &in)
{
    return in.config.profiles.front();
}

// Appends under the fixed id s1 and selects it. A second call on the same inputs would leave two
// scripts with one id, so a caller that changes scripts has to clear the list first.
void selectScript(Inputs &in, const QString &content)
{
    in.config.scriptProps.scripts.push_back(
        Script{QStringLiteral("s1"), QStringLiteral("Mine"), content, std::nullopt});
    in.config.scriptProps.currentId = QStringLiteral("s1");
}

// Serves both as the builder's source and as the way to work out the expected path, so a row using
// it checks that the builder passes the right id, type and URL. The file name is the MD5 of the
// URL as 32 hex digits.
QString providerPath(const QString &id, const QString &type, const QString &url)
{
    return QStringLiteral("/home/u/.tavrix/profiles/providers/%1/%2/%3")
        .arg(id, type,
             QString::fromLatin1(
                 QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Md5).toHex()));
}

// `whileLoading` runs while the profile's file is read, before the build's later steps;
// `nodeExclusionPastLimit` is told what the node exclusion could not filter.
CoreConfigBuilder
builderFor(const Inputs &in, std::function<void()> whileLoading = {},
           std::function<void(const QStringList &)> nodeExclusionPastLimit = nullptr)
{
    CoreConfigBuilder::Sources sources;
    sources.nodeExclusionPastLimit = std::move(nodeExclusionPastLimit);
    // Hands out the live configuration, not a snapshot, which lets a test change it in the middle
    // of a build. The written return type matters: a deduced one would drop the reference and
    // copy.
    sources.config = [&in]() -> const Config & { return in.config; };
    // The coroutine reaches its captures through the lambda object, so that object has to stay
    // alive until the task has finished. The id is taken by value and lives in the coroutine's own
    // frame.
    sources.profileConfig = [&in, whileLoading](QString profileId) -> QCoro::Task<Json> {
        // Makes a build that asks for another profile fail instead of quietly getting the same
        // file.
        if (profileId != QStringLiteral("p1"))
            throw std::runtime_error("profile not found");
        // Runs before the parse below, so a change the hook makes to the YAML text is still seen
        // by this very build. aBuildIsWhatItsInputsWere() makes the texts equal beforehand for
        // that reason.
        if (whileLoading)
            whileLoading();
        // What the stand-in core answers: its own parse of the profile file.
        co_return pelmo::parseConfigDocument(in.yaml);
    };
    sources.uiPath = [&in] { return in.uiPath; };
    sources.providersFilePath = providerPath;
    sources.remoteHostsMapping = [&in] { return in.remoteHosts; };
    // With the variable unset the directory is empty and the path becomes /tavrix-script-runner.
    sources.scriptRunnerPath =
        qEnvironmentVariable("TAVRIX_BIN_DIR") + QStringLiteral("/tavrix-script-runner");
    return CoreConfigBuilder(std::move(sources));
}

Json build(const Inputs &in)
{
    // The temporary builder lives until the end of this full expression, and so through the whole
    // of runTask(). Storing the task and running it in a later statement would leave it without
    // its builder. An exception from the build comes out of this call, which the error rows depend
    // on.
    return runTask(builderFor(in).patchRawConfig(in.overrides));
}

// Text is stricter than comparing values, since 1 and 1.0 are equal as JSON numbers but dump
// differently, and a failed QCOMPARE can then show both sides.
QString pretty(const Json &json)
{
    return QString::fromStdString(json.dump(2));
}

} // namespace

// Lets a function be a column of a test table: addColumn and QFETCH pass their values through Qt's
// metatype system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Change)

class TestCoreConfigBuilder : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the other tests. Scripts get 1.5 seconds, which is how long
    // each test with an endless script has to wait; the other timings keep their current values.
    void initTestCase()
    {
        Timings timings = Timings::current();
        timings.userScript = std::chrono::milliseconds(1500);
        Timings::setCurrent(timings);
    }

    // The whole configuration for a profile with every override at its default.
    void baselineIsGolden()
    {
        const Json built = build(baseline());
        // The macro has to expand to a string literal, because it is joined to the file name at
        // compile time.
        QFile file(QStringLiteral(TAVRIX_GOLDEN_DIR "/baseline.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const Json golden = Json::parse(file.readAll().toStdString());
        // Logs the whole result, since QCOMPARE shortens long strings in its message.
        if (built != golden)
            qWarning().noquote() << pretty(built);
        QCOMPARE(pretty(built), pretty(golden));
    }

    // Qt Test pairs a test with its table by the _data suffix and runs the test once per row, so
    // the two names must change together.
    void stepChangesOutput_data();
    void stepChangesOutput();

    void aBuildIsWhatItsInputsWere_data();
    void aBuildIsWhatItsInputsWere();

    void scriptOutcome_data();
    void scriptOutcome();
    void scriptReturningNothingLeavesTheProfile();
    void endlessScriptIsStoppedOffTheInterfaceThread();
    void scriptsOfOneBuilderStartClean();
    void coreStateAndUa();
    void nodeExclusionPastItsLimitIsTold();
};

// One row per step of the build that changes the output: what changes in the inputs, where
// to look (a JSON pointer) and what must stand there ("absent": the key is not there).
void TestCoreConfigBuilder::stepChangesOutput_data()
{
    // The column types must be exactly those fetched in stepChangesOutput(). Besides JSON, the
    // expected text can be one of two bare words: error, for a build that must throw
    // JsonTypeError, and absent. Neither is valid JSON, so they cannot be mistaken for a value; a
    // JSON string needs its own quotes.
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("pointer");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *name, Change change, const char *pointer,
                        const char *expected) {
        QTest::newRow(name) << change << QString::fromUtf8(pointer) << QString::fromUtf8(expected);
    };

    // The empty object is compared as a whole, so the row proves that nothing at all is put out,
    // not even the overrides.
    row(
        "no current profile", [](Inputs &in) { in.config.currentProfileId.reset(); }, "", "{}");
    row(
        "core answers under rule",
        [](Inputs &in) { in.yaml = "rule: [\"MATCH,DIRECT\"]\nproxies: []\n"; }, "/rule",
        R"(["MATCH,DIRECT"])");
    row(
        "controller open with secret",
        [](Inputs &in) {
            in.overrides.externalController = ExternalControllerStatus::open;
            in.overrides.secret = QStringLiteral("s3cret");
        },
        "/secret", R"("s3cret")");
    // The controller is left at its default here; the secret alone must not reach the core.
    row(
        "controller closed keeps the secret out",
        [](Inputs &in) { in.overrides.secret = QStringLiteral("s3cret"); }, "/secret", "absent");
    row(
        "controller open without secret",
        [](Inputs &in) {
            in.overrides.externalController = ExternalControllerStatus::open;
            in.overrides.secret = QString();
        },
        "/external-controller", R"("127.0.0.1:9090")");
    // An empty pointer means the root, where the other keys of the result are not looked at.
    row(
        "ports and modes",
        [](Inputs &in) {
            in.overrides.mixedPort = 7999;
            in.overrides.mode = Mode::direct;
            in.overrides.logLevel = LogLevel::debug;
        },
        "", R"({"mixed-port":7999,"mode":"direct","log-level":"debug"})");
    row(
        "tun wanted, routed by the core",
        [](Inputs &in) {
            in.overrides.tun.enable = true;
            in.overrides.tun.routeAddress = QStringList{QStringLiteral("10.0.0.0/8")};
            in.overrides.tun.stack = TunStack::gvisor;
        },
        "/tun",
        R"({"enable":true,"device":"Tavrix","strict-route":true,"dns-hijack":["any:53"],
            "stack":"gvisor","route-address":[],"auto-route":true,
            "disable-icmp-forwarding":true,"mtu":4064})");
    row(
        "tun not an object", [](Inputs &in) { in.yaml += "tun: [1]\n"; }, "", "error");
    row(
        "geodata loader", [](Inputs &in) { in.overrides.geodataLoader = GeodataLoader::standard; },
        "/geodata-loader", R"("standard")");
    row(
        "sniff not an object", [](Inputs &in) { in.yaml += "sniffer: {sniff: [80]}\n"; }, "",
        "error");
    row(
        "geodata urls",
        [](Inputs &in) { in.overrides.geoXUrl.asn = QStringLiteral("https://geo.test/asn"); },
        "/geox-url/asn", R"("https://geo.test/asn")");
    row(
        "user agent of the overrides, trimmed",
        [](Inputs &in) { in.overrides.globalUa = QStringLiteral("  MyAgent/1.0 "); }, "/global-ua",
        R"("MyAgent/1.0")");
    // Three spaces are nothing once trimmed, so the build goes on to the user agent stored in the
    // configuration.
    row(
        "blank user agent of the overrides",
        [](Inputs &in) {
            in.overrides.globalUa = QStringLiteral("   ");
            in.config.patchClashConfig.globalUa = QStringLiteral("Stored/2");
        },
        "/global-ua", R"("Stored/2")");
    row(
        "hosts split at the separators",
        [](Inputs &in) {
            // Comma and space both separate, and the empty piece between them is dropped, which
            // leaves two addresses in a list.
            in.overrides.hosts.insert(QStringLiteral("two.test"),
                                      QStringLiteral("1.1.1.1, 2.2.2.2"));
            in.overrides.hosts.insert(QStringLiteral("one.test"), QStringLiteral(" 3.3.3.3 "));
            // Semicolon, space and a doubled comma in one value: "a;b c,,d" gives a, b, c and d,
            // with no empty entry for the doubled comma.
            in.overrides.hosts.insert(QStringLiteral("mixed.test"), QStringLiteral("a;b c,,d"));
        },
        "/hosts",
        R"({"two.test":["1.1.1.1","2.2.2.2"],"one.test":" 3.3.3.3 ",
            "mixed.test":["a","b","c","d"],
            "dns.msftncsi.com":["131.107.255.255","fd3e:4f5a:5b81::1"]})");
    row(
        "remote hosts mapping",
        [](Inputs &in) {
            in.config.appSetting.enableRemoteHostsMapping = true;
            // nlohmann reads a list of pairs that each start with a text as an object. The second
            // pair uses a name the build adds by itself, to show that the remote entry replaces
            // the built-in addresses.
            in.remoteHosts = {{"panel.test", "10.1.1.1"}, {"dns.msftncsi.com", "1.2.3.4"}};
        },
        "/hosts", R"({"dns.msftncsi.com":"1.2.3.4","panel.test":"10.1.1.1"})");
    row(
        "remote hosts mapping switched off",
        [](Inputs &in) {
            // The mapping is filled but its switch is left at the default, so the entry must not
            // appear.
            in.remoteHosts = {{"panel.test", "10.1.1.1"}};
        },
        "/hosts/panel.test", "absent");
    row(
        "profile dns on stays as it is",
        [](Inputs &in) {
            // The policy text holds a separator on purpose: splitting belongs to the DNS of the
            // overrides, and the profile's own must come through as one text.
            in.yaml += "dns: {enable: true, nameserver: [9.9.9.9], nameserver-policy: {a.test: "
                       "'1.1.1.1, 2.2.2.2'}}\n";
        },
        "/dns",
        R"({"enable":true,"nameserver":["9.9.9.9"],"nameserver-policy":{"a.test":"1.1.1.1, 2.2.2.2"}})");
    row(
        "profile dns on, overridden",
        [](Inputs &in) {
            in.yaml += "dns: {enable: true, nameserver: [9.9.9.9]}\n";
            in.config.overrideDns = true;
        },
        "/dns/nameserver", R"(["1.1.1.1"])");
    row(
        "dns policy split at the separators",
        [](Inputs &in) {
            // No overrideDns is needed, because the profile's DNS is there but disabled and the
            // one of the overrides is used. A value with one piece stays a text, like the hosts.
            in.overrides.dns.nameserverPolicy = {
                {QStringLiteral("a.test"), QStringLiteral("1.1.1.1;2.2.2.2")},
                {QStringLiteral("b.test"), QStringLiteral("system")}};
        },
        "/dns/nameserver-policy", R"({"a.test":["1.1.1.1","2.2.2.2"],"b.test":"system"})");
    row(
        "profile without dns", [](Inputs &in) { in.yaml = "proxies: []\n"; }, "/dns/nameserver",
        R"(["1.1.1.1","system://"])");
    row(
        "dns not an object", [](Inputs &in) { in.yaml += "dns: on\n"; }, "", "error");
    row(
        "ntp overridden",
        [](Inputs &in) {
            in.config.overrideNtp = true;
            in.overrides.ntp.server = QStringLiteral("time.test");
        },
        "/ntp",
        R"({"enable":true,"write-to-system":false,"server":"time.test","port":123,"interval":60})");
    row(
        "sniffer overridden",
        [](Inputs &in) {
            in.config.overrideSniffer = true;
            in.overrides.sniffer.enable = false;
        },
        "/sniffer/enable", "false");
    row(
        "experimental overridden",
        [](Inputs &in) {
            in.config.overrideExperimental = true;
            in.overrides.experimental.dialerIp4pConvert = true;
        },
        "/experimental",
        R"({"quic-go-disable-gso":true,"quic-go-disable-ecn":true,"dialer-ip4p-convert":true})");
    // The profile's entry keeps its text form and its place at the front. The id t1 and the unset
    // proxy must leave no key in the added object.
    row(
        "tunnels after the profile's own",
        [](Inputs &in) {
            in.yaml += "tunnels: [\"tcp/udp,127.0.0.1:6553,114.114.114.114:53,Proxy\"]\n";
            in.overrides.tunnels.push_back(TunnelEntry{
                QStringLiteral("t1"), QStringList{QStringLiteral("tcp")},
                QStringLiteral("127.0.0.1:7777"), QStringLiteral("1.1.1.1:53"), std::nullopt});
        },
        "/tunnels",
        R"(["tcp/udp,127.0.0.1:6553,114.114.114.114:53,Proxy",
            {"network":["tcp"],"address":"127.0.0.1:7777","target":"1.1.1.1:53"}])");
    row(
        "tunnels of the overrides alone",
        [](Inputs &in) {
            in.overrides.tunnels.push_back(
                TunnelEntry{QStringLiteral("t1"), std::nullopt, QStringLiteral("127.0.0.1:7777"),
                            QStringLiteral("1.1.1.1:53"), QStringLiteral("Proxy")});
        },
        "/tunnels", R"([{"address":"127.0.0.1:7777","target":"1.1.1.1:53","proxy":"Proxy"}])");
    // Covers three outcomes at once. Proxy loses HK-01 and Expired-Info; Auto also gets an
    // exclude-filter, because its provider's nodes are not in the list to be removed here; Info
    // would be left empty, so DIRECT takes the place of its only node.
    row(
        "node filter on groups",
        [](Inputs &in) { in.config.nodeExcludeFilter = QStringLiteral("Expired|HK"); },
        "/proxy-groups",
        R"([{"name":"Proxy","type":"select","proxies":["Auto","US-01","DIRECT"],"timeout":5000},
            {"name":"Auto","type":"url-test","use":["remote"],"proxies":["US-01"],
             "exclude-filter":"Expired|HK","timeout":5000},
            {"name":"Info","type":"select","proxies":["DIRECT"],"timeout":5000}])");
    // Both HK-01 and US-01 contain a 0, so the list ends empty. No DIRECT is added, since the
    // group can still get nodes from its provider.
    row(
        "node filter empties a group over a provider",
        [](Inputs &in) { in.config.nodeExcludeFilter = QStringLiteral("0"); }, "/proxy-groups/1",
        R"({"name":"Auto","type":"url-test","use":["remote"],"proxies":[],
        "exclude-filter":"0","timeout":5000})");
    // The core adds every proxy to such a group after the builder: the group's exclude-filter
    // takes the filtered ones out, and no DIRECT stands in for the ones removed here.
    row(
        "node filter on a group that includes every proxy",
        [](Inputs &in) {
            in.config.nodeExcludeFilter = QStringLiteral("HK");
            in.yaml +=
                "proxy-groups:\n"
                "  - {name: All, type: select, include-all-proxies: true, proxies: [HK-01]}\n";
        },
        "/proxy-groups",
        R"([{"name":"All","type":"select","include-all-proxies":true,"proxies":[],
            "exclude-filter":"HK","timeout":5000}])");
    // A provider that has a filter keeps it, joined with the new one by a bar: Test becomes
    // Test|HK. PROVIDER_REMOTE is replaced by the real path in stepChangesOutput().
    row(
        "node filter on providers",
        [](Inputs &in) { in.config.nodeExcludeFilter = QStringLiteral("HK"); }, "/proxy-providers",
        R"({"remote":{"type":"http","url":"https://sub.example.test/nodes.yaml","interval":3600,
            "path":"PROVIDER_REMOTE","exclude-filter":"HK"},
            "local":{"type":"file","path":"./local.yaml","exclude-filter":"Test|HK"}})");
    // HK-01 is taken out: it does not start with US and ends in a dash and digits. US-01 is
    // stopped by the look-ahead, and Auto, Expired-Info and DIRECT do not end in a dash and
    // digits.
    row(
        "node filter with a look-ahead",
        [](Inputs &in) { in.config.nodeExcludeFilter = QStringLiteral("^(?!US).*-\\d+$"); },
        "/proxy-groups/0",
        R"({"name":"Proxy","type":"select","proxies":["Auto","US-01","Expired-Info","DIRECT"],
            "timeout":5000})");
    // A filter that goes past the match limit on one name takes out none, not even the
    // names it matched before.
    row(
        "node filter past the match limit",
        [](Inputs &in) {
            // A run of 40 letters a can be split into a and aa in a huge number of ways, and the
            // closing exclamation mark makes each of them fail, so the match limit is reached.
            // HK-01 in the group before it matches the second alternative, yet must stay.
            in.config.nodeExcludeFilter = QStringLiteral("^(a|aa)+$|HK");
            in.yaml += "proxy-groups:\n"
                       "  - {name: Proxy, type: select, proxies: [HK-01, US-01, DIRECT]}\n"
                       "  - {name: Long, type: select, proxies: [" +
                       std::string(40, 'a') + "!]}\n";
        },
        "/proxy-groups/0",
        R"({"name":"Proxy","type":"select","proxies":["HK-01","US-01","DIRECT"],
            "timeout":5000})");
    row(
        "node filter that does not compile",
        [](Inputs &in) {
            // The bracket is never closed. The node stays in its group, and the changed timeout
            // shows that the build carries on with its other steps.
            in.config.nodeExcludeFilter = QStringLiteral("(HK");
            in.config.healthCheckTimeout = 2500;
        },
        "/proxy-groups/2",
        R"({"name":"Info","type":"select","proxies":["Expired-Info"],"timeout":2500})");
    row(
        "profile without rules", [](Inputs &in) { in.yaml = "proxies: []\n"; }, "/rule", "[]");
    row(
        "rules not a list", [](Inputs &in) { in.yaml += "rules: MATCH\n"; }, "", "error");
    row(
        "override rules replace",
        [](Inputs &in) {
            // With this type the profile's four rules are gone from the result; compare the next
            // row, where the profile's rules stay behind the added one.
            auto &data = currentProfile(in).overrideData;
            data.enable = true;
            data.rule.type = OverrideRuleType::override;
            data.rule.overrideRules = {Rule{QStringLiteral("1"), QStringLiteral("MATCH,DIRECT")}};
        },
        "/rule", R"(["MATCH,DIRECT"])");
    row(
        "added rules come first",
        [](Inputs &in) {
            auto &data = currentProfile(in).overrideData;
            data.enable = true;
            data.rule.addedRules = {
                Rule{QStringLiteral("1"), QStringLiteral("DOMAIN,a.test,DIRECT")}};
        },
        "/rule/0", R"("DOMAIN,a.test,DIRECT")");
    row(
        "a selected script turns the rule override off",
        [](Inputs &in) {
            auto &data = currentProfile(in).overrideData;
            data.enable = true;
            data.rule.addedRules = {
                Rule{QStringLiteral("1"), QStringLiteral("DOMAIN,a.test,DIRECT")}};
            selectScript(in, QStringLiteral("function main(config) { return config; }"));
            // The route mode puts seven private ranges at 0 to 6, so index 7 holds the profile's
            // first rule. Had the added DOMAIN rule been kept, that rule would stand one place
            // further down.
            in.config.networkProps.routeMode = RouteMode::bypassPrivate;
        },
        "/rule/7", R"("DOMAIN-SUFFIX,example.test,Proxy")");
    row(
        "private ranges and push service first",
        [](Inputs &in) {
            // The core takes the first rule that matches, so the push service and the ranges have
            // to come before MATCH, which catches everything.
            in.config.networkProps.routeMode = RouteMode::bypassPrivate;
            in.config.vpnProps.fcmOptimization = true;
            in.yaml = "rules: [\"MATCH,Proxy\"]\n";
        },
        "/rule",
        R"(["DOMAIN,mtalk.google.com,DIRECT","IP-CIDR,10.0.0.0/8,DIRECT,no-resolve",
            "IP-CIDR,172.16.0.0/12,DIRECT,no-resolve","IP-CIDR,192.168.0.0/16,DIRECT,no-resolve",
            "IP-CIDR,169.254.0.0/16,DIRECT,no-resolve","IP-CIDR,127.0.0.0/8,DIRECT,no-resolve",
            "IP-CIDR6,fd00::/8,DIRECT,no-resolve","IP-CIDR6,fe80::/10,DIRECT,no-resolve",
            "MATCH,Proxy"])");
}

void TestCoreConfigBuilder::stepChangesOutput()
{
    QFETCH(Change, change);
    QFETCH(QString, pointer);
    QFETCH(QString, expected);
    Inputs in = baseline();
    change(in);
    // Checked before the pointer is used, because these rows have no result to look into.
    if (expected == QStringLiteral("error")) {
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, build(in));
        return;
    }
    const Json built = build(in);
    const Json::json_pointer at(pointer.toStdString());
    if (expected == QStringLiteral("absent")) {
        QVERIFY2(!built.contains(at), qPrintable(pretty(built)));
        return;
    }
    QString wanted = expected;
    // The path contains a hash of the URL, so it is computed here and not written out in the
    // table.
    wanted.replace(QStringLiteral("PROVIDER_REMOTE"),
                   providerPath(QStringLiteral("p1"), QStringLiteral("proxies"),
                                QStringLiteral("https://sub.example.test/nodes.yaml")));
    const Json want = Json::parse(wanted.toStdString());
    // The lookup below works on a const value and cannot create a missing key, so the place has to
    // be known to exist. On failure the whole configuration is shown.
    QVERIFY2(built.contains(at), qPrintable(pretty(built)));
    // At the root only the expected keys are compared; anywhere else the whole value.
    const Json &got = built[at];
    // An empty expected object has to take the other branch: the loop would have nothing to go
    // through and would pass with any result.
    if (pointer.isEmpty() && !want.empty()) {
        for (const auto &[key, value] : want.items())
            QCOMPARE(pretty(got.value(key, Json())), pretty(value));
    } else {
        QCOMPARE(pretty(got), pretty(want));
    }
}

// One row per setting a build reads: the setting changes what the core is given and what
// setupInputs() holds (which a start compares with what the core took), and a change made
// while a build runs is left to the next build, so the inputs the build started from are
// what it gives the core.
void TestCoreConfigBuilder::aBuildIsWhatItsInputsWere_data()
{
    QTest::addColumn<Change>("change");
    const auto row = [](const char *name, Change change) { QTest::newRow(name) << change; };
    row("current profile", [](Inputs &in) { in.config.currentProfileId.reset(); });
    row("the profile's rule override", [](Inputs &in) {
        auto &data = currentProfile(in).overrideData;
        data.enable = true;
        data.rule.addedRules = {Rule{QStringLiteral("1"), QStringLiteral("DOMAIN,a.test,DIRECT")}};
    });
    row("script", [](Inputs &in) {
        selectScript(in, QStringLiteral("function main(c) { c['x-mark'] = 1; return c; }"));
    });
    row("NTP override", [](Inputs &in) { in.config.overrideNtp = true; });
    row("sniffer override", [](Inputs &in) { in.config.overrideSniffer = true; });
    row("experimental override", [](Inputs &in) { in.config.overrideExperimental = true; });
    row("node filter", [](Inputs &in) { in.config.nodeExcludeFilter = QStringLiteral("HK"); });
    row("health-check timeout", [](Inputs &in) { in.config.healthCheckTimeout = 2500; });
    row("route mode",
        [](Inputs &in) { in.config.networkProps.routeMode = RouteMode::bypassPrivate; });
    row("push service rule", [](Inputs &in) { in.config.vpnProps.fcmOptimization = true; });
    row("remote hosts", [](Inputs &in) {
        in.config.appSetting.enableRemoteHostsMapping = true;
        in.remoteHosts = {{"panel.test", "10.1.1.1"}};
    });
    row("stored user agent",
        [](Inputs &in) { in.config.patchClashConfig.globalUa = QStringLiteral("Stored/2"); });
    row("web dashboard folder",
        [](Inputs &in) { in.uiPath = QStringLiteral("/home/u/.tavrix/ui-unpacked"); });
    row("test URL", [](Inputs &in) {
        in.config.appSetting.testUrl = QStringLiteral("https://other.example.test/204");
    });
    // The override's DNS is what a profile without DNS of its own runs, with it or without.
    row("DNS override", [](Inputs &in) {
        // The unchanged inputs get this text too, since the test copies the YAML over, so
        // overrideDns alone is left to tell the two builds apart.
        in.yaml += "dns: {enable: true, nameserver: [9.9.9.9]}\n";
        in.config.overrideDns = true;
    });
}

void TestCoreConfigBuilder::aBuildIsWhatItsInputsWere()
{
    QFETCH(Change, change);
    // Returns what the core would be given: the configuration and the test URL, which SetupParams
    // carries in a field of its own. setupInputs() is read before the task starts, so it holds the
    // state from before the profile is loaded.
    const auto setup = [](const Inputs &in, const std::function<void()> &whileLoading = {}) {
        const CoreConfigBuilder builder = builderFor(in, whileLoading);
        const SetupParams params =
            runTask(builder.getSetupParams(in.overrides, builder.setupInputs()));
        return std::pair(params.testUrl, pretty(params.config.value()));
    };
    Inputs in = baseline();
    // The profile's file is the one the changed build reads.
    Inputs changed = baseline();
    change(changed);
    in.yaml = changed.yaml;
    const auto before = setup(in);
    // Guards the row itself: if the change made no difference to a build, the comparison further
    // down would pass without proving anything.
    QVERIFY(setup(changed) != before);
    const SetupInputs inputs = builderFor(in).setupInputs();
    QVERIFY(builderFor(changed).setupInputs() != inputs);

    // The hook swaps all inputs while the profile is being read, and the result must still equal
    // the one from before. The builder refers to this same object, so any setting read too late
    // would show up here.
    QCOMPARE(setup(in, [&in, &changed] { in = changed; }), before);
    // The change is now in place, so fresh inputs differ from the ones taken earlier, and
    // comparing the two reveals that another setup is due.
    QVERIFY(builderFor(in).setupInputs() != inputs);
}

// A selected script's outcome: a value at a place of the configuration, or the error the
// build fails with (its text must contain `expected`).
void TestCoreConfigBuilder::scriptOutcome_data()
{
    // An empty pointer marks a script whose build must fail; the expected text is then the start
    // of the error message and not JSON.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("pointer");
    QTest::addColumn<QString>("expected");
    // The profile's four rules take 0 to 3, so the pushed one is at 4. The script finds the list
    // under rules, while the result has it under rule.
    QTest::newRow("adds a rule") << QStringLiteral(
                                        "function main(config) {\n"
                                        "  config.rules.push('DOMAIN,added.test,DIRECT');\n"
                                        "  return config;\n}")
                                 << QStringLiteral("/rule/4")
                                 << QStringLiteral(R"("DOMAIN,added.test,DIRECT")");
    QTest::newRow("sees providers and rules before the overrides")
        << QStringLiteral("function main(config) {\n"
                          "  config['mixed-port'] = config.rules.length;\n"
                          "  config.rules = [config['proxy-providers'].remote.type + ',x'];\n"
                          "  return config;\n}")
        << QStringLiteral("/rule") << QStringLiteral(R"(["http,x"])");
    // The expected text ends inside the first stack line, which leaves the rest of the trace open.
    QTest::newRow("throws") << QStringLiteral(
                                   "function main(config) { throw new Error('no nodes left'); }")
                            << QString() << QStringLiteral("ERROR: no nodes left \n  at main@");
    QTest::newRow("throws a text") << QStringLiteral("function main(config) { throw 'plain'; }")
                                   << QString() << QStringLiteral("ERROR: plain \n  at ");
    QTest::newRow("syntax error") << QStringLiteral("function main(config) { return config")
                                  << QString() << QStringLiteral("ERROR: ");
    QTest::newRow("no main") << QStringLiteral("var x = 1;") << QString()
                             << QStringLiteral("ERROR: Can't find variable: main");
    // To typeof a list is an object, and so is the promise in the next row, so a test for object
    // alone would let both through.
    QTest::newRow("returns a list")
        << QStringLiteral("function main(config) { return [config]; }") << QString()
        << QStringLiteral("ERROR: main must return the configuration object");
    QTest::newRow("returns a promise")
        << QStringLiteral("async function main(config) { return config; }") << QString()
        << QStringLiteral("ERROR: main must return the configuration object");
}

void TestCoreConfigBuilder::scriptOutcome()
{
    QFETCH(QString, script);
    QFETCH(QString, pointer);
    QFETCH(QString, expected);
    Inputs in = baseline();
    selectScript(in, script);
    if (pointer.isEmpty()) {
        // QFAIL leaves the function, so it is reached only when the build threw nothing. An
        // exception of another type is not caught here and does not count as the expected failure.
        try {
            build(in);
            QFAIL("the build did not fail");
        } catch (const ScriptEvaluator::Error &error) {
            QVERIFY2(QString::fromUtf8(error.what()).startsWith(expected), error.what());
        }
        return;
    }
    const Json built = build(in);
    QCOMPARE(pretty(built[Json::json_pointer(pointer.toStdString())]),
             pretty(Json::parse(expected.toStdString())));
}

// Running a script adds an empty proxy-providers object to a profile that has none. That key is
// checked and removed first, so the rest can be compared with a build without a script.
void TestCoreConfigBuilder::scriptReturningNothingLeavesTheProfile()
{
    Inputs in = baseline();
    in.yaml = "proxies: []\nrules: [\"MATCH,DIRECT\"]\n";
    const Json without = build(in);
    selectScript(in, QStringLiteral("function main(config) { config.mode = 'direct'; }"));
    Json with = build(in);
    QCOMPARE(pretty(with["proxy-providers"]), pretty(Json::object()));
    with.erase("proxy-providers");
    QCOMPARE(pretty(with), pretty(without));
    // Calls the evaluation directly, without the later build steps. The script set mode before
    // returning nothing, and the expected object has no mode, so its change must be thrown away.
    QCOMPARE(pretty(runTask(builderFor(in).handleEvaluate(Json{{"a", 1}}))),
             pretty(Json{{"a", 1}, {"proxy-providers", Json::object()}}));
}

// The timer belongs to the test's thread and can fire only while that thread's event loop runs.
// Ticks counted during the build therefore prove that the script was not holding the thread.
void TestCoreConfigBuilder::endlessScriptIsStoppedOffTheInterfaceThread()
{
    Inputs in = baseline();
    selectScript(in, QStringLiteral("function main(config) { for (;;) {} }"));
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
    ticker.start(10);
    try {
        build(in);
        QFAIL("the build did not fail");
    } catch (const ScriptEvaluator::Error &error) {
        QVERIFY2(QString::fromUtf8(error.what()).contains(QStringLiteral("did not finish")),
                 error.what());
    }
    // At 10 ms a tick, 1.5 seconds has room for about 150; asking for more than 3 leaves space for
    // a slow machine.
    QVERIFY(ticks > 3);
}

// What a script leaves in its globals is gone for the next, also after one that was stopped.
void TestCoreConfigBuilder::scriptsOfOneBuilderStartClean()
{
    Inputs in = baseline();
    const CoreConfigBuilder builder = builderFor(in);
    const auto run = [&](const char *script) {
        // The one builder sees the new script through its reference to these inputs. Without the
        // clearing, the scripts would pile up under the same id.
        in.config.scriptProps.scripts.clear();
        selectScript(in, QString::fromUtf8(script));
        return runTask(builder.patchRawConfig(in.overrides));
    };
    const auto left = [](const Json &built) { return pretty(built.value("x-left", Json())); };
    // typeof gives "undefined" for a name that was never declared, where reading the name directly
    // would throw.
    const char *const look = "function main(config) { config['x-left'] = typeof left; "
                             "return config; }";
    run("var left = 'behind'; function main(config) { return config; }");
    QCOMPARE(left(run(look)), QStringLiteral(R"("undefined")"));
    // This script declares its global and then hangs, so the run ends at the time limit. The look
    // after it shows both that the builder still works and that the name is gone.
    QVERIFY_THROWS_EXCEPTION(ScriptEvaluator::Error,
                             run("var left = 1; function main(config) { for (;;) {} }"));
    QCOMPARE(left(run(look)), QStringLiteral(R"("undefined")"));
}

// A node exclusion that goes past its limit excludes nothing, and the groups whose own proxies
// it was to filter are named to whoever tells the user.
void TestCoreConfigBuilder::nodeExclusionPastItsLimitIsTold()
{
    Inputs in = baseline();
    in.config.nodeExcludeFilter = QStringLiteral("^(a|aa)+$|HK");
    in.yaml += "proxy-groups:\n"
               "  - {name: Proxy, type: select, proxies: [HK-01, US-01, DIRECT]}\n"
               "  - {name: Bare, type: select, proxies: [DIRECT]}\n"
               "  - {name: Long, type: select, proxies: [" +
               std::string(40, 'a') + "!]}\n";
    QStringList told;
    CoreConfigBuilder builder =
        builderFor(in, {}, [&told](const QStringList &groups) { told = groups; });
    const Json built = runTask(builder.patchRawConfig(in.overrides));
    QCOMPARE(pretty(built["proxy-groups"][0]["proxies"]),
             pretty(Json({"HK-01", "US-01", "DIRECT"})));
    // Bare holds nothing but DIRECT, so there was no node to filter and it is not named. Proxy is
    // named although the limit was reached on a name in Long, because its HK-01 stays too.
    QCOMPARE(told.join(QLatin1Char(',')), QStringLiteral("Proxy,Long"));

    in.config.nodeExcludeFilter = QStringLiteral("HK");
    // Emptied so that the last check speaks for the second build alone, whose plain filter stays
    // within the limit.
    told.clear();
    runTask(builderFor(in, {}, [&told](const QStringList &groups) {
                told = groups;
            }).patchRawConfig(in.overrides));
    QVERIFY(told.isEmpty());
}

void TestCoreConfigBuilder::coreStateAndUa()
{
    Inputs in = baseline();
    in.config.vpnProps.fcmOptimization = true;
    in.config.networkProps.bypassDomain = QStringList{QStringLiteral("*.local")};
    in.config.appSetting.onlyStatisticsProxy = true;
    CoreState state = builderFor(in).getCoreState();
    QCOMPARE(state.currentProfileName, QStringLiteral("Work"));
    QCOMPARE(state.vpnProps, in.config.vpnProps);
    QCOMPARE(state.bypassDomain, in.config.networkProps.bypassDomain);
    QVERIFY(state.onlyStatisticsProxy);
    // Without a label the profile's id stands in for the name, and without a current profile the
    // name is empty.
    currentProfile(in).label.reset();
    QCOMPARE(builderFor(in).getCoreState().currentProfileName, QStringLiteral("p1"));
    in.config.currentProfileId.reset();
    QCOMPARE(builderFor(in).getCoreState().currentProfileName, QString());

    QCOMPARE(builderFor(in).ua(), CoreConfigBuilder::defaultUa());
    // An empty user agent that is set is returned as it is; the default is for one that is unset.
    in.config.patchClashConfig.globalUa = QString();
    QCOMPARE(builderFor(in).ua(), QString());

    // Needs a name of its own: the builder keeps a reference, and a temporary would be gone by the
    // next statement.
    const Inputs base = baseline();
    const CoreConfigBuilder builder = builderFor(base);
    const SetupParams params =
        runTask(builder.getSetupParams(ClashConfig{}, builder.setupInputs()));
    QCOMPARE(params.testUrl, QStringLiteral("https://probe.example.test/generate_204"));
    QCOMPARE(params.selectedMap.value(QStringLiteral("Proxy")), QStringLiteral("US-01"));
    // The profile asks for 7890, but the port of the default overrides wins. A missing key would
    // give 0 and fail.
    QCOMPARE(params.config.value().value("mixed-port", 0), 7888);
}

// Starts a QCoreApplication without a GUI, enough for the event loop that the timer needs. The
// include after it is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestCoreConfigBuilder)
#include "tst_core_config_builder.moc"
