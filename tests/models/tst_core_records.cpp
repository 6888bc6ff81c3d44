/*
 * Tests the records for groups, connections, logs, traffic figures, IP lookups and files, along
 * with the texts built from them and the filters over lists of them. Most tests walk a table of
 * rows, with SCOPED_TRACE or a streamed name telling which row failed. Reading is checked from
 * both sides: which missing keys get a default, and which wrong values must throw and with what
 * exception type. Filter tests build a state from a full list, keywords and a query, then compare
 * what list() gives, order included.
 */
#include "models/file_info.h"
#include "models/group.h"
#include "models/ip_info.h"
#include "models/log.h"
#include "models/logs_state.h"
#include "models/tracker_info.h"
#include "models/tracker_infos_state.h"
#include "models/traffic.h"

#include <QRegularExpression>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>

namespace {
Json parse(const char *text)
{
    return Json::parse(text);
}

// The sample is uneven on purpose of the checks below: upload has a fraction, download and
// sourceIP are absent, and start has nanoseconds and an offset. Tests that need a broken
// connection parse it again and change one field.
const char *kConnection = R"({
  "id": "c1", "upload": 12.9, "start": "2024-05-01T12:34:56.123456789+08:00",
  "metadata": {"network": "tcp", "sourcePort": "50123", "host": "example.com",
               "destinationIP": "93.184.216.34", "destinationPort": "443",
               "dnsMode": "fake-ip", "process": "curl", "uid": 501},
  "chains": ["HK 01", "Proxy"], "rule": "Match", "rulePayload": ""})";
} // namespace

TEST(Group, ReadsDefaultsAndWritesAllKeys)
{
    const auto group = fromJson<Group>(parse(R"({"type":"Selector","name":"Proxy"})"));
    EXPECT_TRUE(group.all.empty());
    EXPECT_EQ(group.icon, "");
    // Absent optional fields are written as null and not skipped, so a reader of the output finds
    // all seven keys.
    EXPECT_EQ(
        toJson(group).dump(),
        R"({"type":"Selector","all":[],"now":null,"hidden":null,"testUrl":null,"icon":"","name":"Proxy"})");
    const char *full =
        R"({"type":"URLTest","all":[{"name":"a","type":"Shadowsocks","now":null}],"now":"a","hidden":false,"testUrl":"http://t","icon":"i","name":"Auto"})";
    // The text must come back byte for byte, so the keys in the sample have to stand in the order
    // the writer uses.
    EXPECT_EQ(toJson(fromJson<Group>(parse(full))).dump(), full);
}

TEST(Group, UnknownTypeListsTheSupportedNames)
{
    try {
        fromJson<Group>(parse(R"({"type":"select","name":"Proxy"})"));
        // FAIL leaves the test at once, so a read that wrongly succeeds is not followed by the
        // later checks.
        FAIL() << "read should fail";
    } catch (const EnumArgumentError &e) {
        // Names match by exact spelling: "select" is not taken for Selector, and the message has
        // to list the accepted names in this order.
        EXPECT_NE(std::string(e.what()).find("Selector, URLTest, Fallback, LoadBalance, Relay"),
                  std::string::npos);
    }
    EXPECT_THROW(fromJson<Group>(parse(R"({"type":"Selector"})")), JsonTypeError);
}

TEST(Group, CurrentSelectedName)
{
    struct Case {
        GroupType type;
        std::optional<QString> now;
        QString proposal;
        QString expected;
    };
    // For URLTest and Fallback a non-empty now wins and the proposal only fills in: now "a" with
    // proposal "b" gives "a". For Selector it is the reverse, so the same pair gives "b", and now
    // is used when the proposal is empty. With neither set the result is an empty string.
    const Case cases[] = {
        {GroupType::URLTest, "a", "b", "a"},    {GroupType::URLTest, "", "b", "b"},
        {GroupType::Fallback, {}, "b", "b"},    {GroupType::Selector, "a", "b", "b"},
        {GroupType::Selector, "a", "", "a"},    {GroupType::Selector, {}, "", ""},
        {GroupType::LoadBalance, "a", "", "a"},
    };
    for (const auto &c : cases) {
        Group group{.type = c.type, .now = c.now, .name = "g"};
        EXPECT_EQ(group.currentSelectedName(c.proposal), c.expected) << enumName(c.type);
    }
    // Two groups are called "b"; the icon is there to tell which of them the search returned.
    const std::vector<Group> groups{{.name = "a"}, {.icon = "first", .name = "b"}, {.name = "b"}};
    // The next line dereferences the result, so a null must stop the test here.
    ASSERT_NE(findGroup(groups, "b"), nullptr);
    EXPECT_EQ(findGroup(groups, "b")->icon, "first");
    EXPECT_EQ(findGroup(groups, "c"), nullptr);
}

TEST(TrackerInfo, Reads)
{
    const auto info = fromJson<TrackerInfo>(parse(kConnection));
    EXPECT_EQ(info.upload, 12);
    EXPECT_EQ(info.download, 0);
    // 12:34:56 at +08:00 is 04:34:56 UTC, and of the nine fraction digits only the first three,
    // 123, are kept.
    EXPECT_EQ(info.start, QDateTime(QDate(2024, 5, 1), QTime(4, 34, 56, 123), Qt::UTC));
    EXPECT_EQ(info.metadata.dnsMode, DnsMode::fakeIp);
    EXPECT_EQ(info.metadata.sourceIP, "");
    EXPECT_EQ(info.metadata.destinationPort, "443");
    EXPECT_EQ(info.progressText(), "curl(501)");
    EXPECT_EQ(info.desc(), "tcp://example.com/93.184.216.34:443");
    // The round trip can be exact because the digits past the millisecond and the fraction of
    // upload were already dropped by the first read.
    EXPECT_EQ(fromJson<TrackerInfo>(toJson(info)), info);
    EXPECT_EQ(toJson(info)["start"], "2024-05-01T04:34:56.123Z");
}

TEST(TrackerInfo, StrictFieldsFailTheRead)
{
    // A null value means the key is erased, so these rows test absence, not a JSON null. Metadata
    // appears twice: once missing, once as an array where an object is needed.
    const std::pair<const char *, Json> breaks[] = {
        {"chains", nullptr}, {"start", "yesterday"}, {"metadata", nullptr},
        {"rule", nullptr},   {"upload", "12"},       {"metadata", Json::array()},
    };
    for (const auto &[key, value] : breaks) {
        SCOPED_TRACE(key);
        Json json = parse(kConnection);
        if (value.is_null())
            json.erase(key);
        else
            json[key] = value;
        EXPECT_ANY_THROW(fromJson<TrackerInfo>(json));
    }
    Json numericPort = parse(kConnection);
    // Ports are held as text, and a number is refused instead of converted.
    numericPort["metadata"]["sourcePort"] = 50123;
    EXPECT_THROW(fromJson<TrackerInfo>(numericPort), JsonTypeError);
    Json badMode = parse(kConnection);
    // "fakeIp" is the enumerator's spelling in C++; the JSON name is "fake-ip", and only that one
    // reads.
    badMode["metadata"]["dnsMode"] = "fakeIp";
    EXPECT_THROW(fromJson<TrackerInfo>(badMode), EnumArgumentError);
}

TEST(TrackerInfo, Texts)
{
    TrackerInfo info;
    EXPECT_EQ(info.progressText(), "");
    info.metadata.network = "udp";
    info.metadata.destinationIP = "1.1.1.1";
    info.metadata.destinationPort = "53";
    // With no host the address stands alone. With both, as in the test of the sample connection,
    // the form is host/address; with neither, only the port remains after the slashes.
    EXPECT_EQ(info.desc(), "udp://1.1.1.1:53");
    info.metadata.destinationIP.clear();
    EXPECT_EQ(info.desc(), "udp://:53");
    info.metadata.host = "dns.google";
    EXPECT_EQ(info.desc(), "udp://dns.google:53");
}

TEST(Log, ReadStampsTheTimeOfReading)
{
    // The text has no LogLevel, which reads as error, and its own dateTime must be ignored in
    // favour of the clock.
    const auto log = fromJson<Log>(parse(R"({"Payload":"boom","dateTime":"1999-01-01 00:00:00"})"));
    EXPECT_EQ(log.logLevel, LogLevel::error);
    EXPECT_EQ(log.payload, "boom");
    EXPECT_NE(log.dateTime, "1999-01-01 00:00:00");
    // The clock's value can't be known in advance, so only the shape of the stamp is checked.
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")
                    .match(log.dateTime)
                    .hasMatch());
    EXPECT_THROW(fromJson<Log>(parse(R"({"LogLevel":"fatal"})")), EnumArgumentError);
    const auto app = Log::app("started");
    EXPECT_EQ(app.logLevel, LogLevel::info);
    EXPECT_EQ(toJson(Log{LogLevel::warning, "w", "2024-01-02 03:04:05"}).dump(),
              R"({"LogLevel":"warning","Payload":"w","dateTime":"2024-01-02 03:04:05"})");
}

TEST(TrafficValue, TextsAtUnitBoundaries)
{
    constexpr std::int64_t KB = 1024, MB = KB * 1024, GB = MB * 1024, TB = GB * 1024;
    struct Case {
        std::int64_t bytes;
        const char *show;
    };
    // A value moves to the next unit only when it is above 1024, not at it: 1024 bytes stay
    // "1024.00 B", while 1025 become "1.00 KB". Negative values stay in bytes whatever their size.
    // INT64_MAX becomes 2^63 as a double, and divided by 2^40 that is 8388608 TB.
    const Case cases[] = {
        {0, "0.00 B"},
        {-5, "-5.00 B"},
        {KB, "1024.00 B"},
        {KB + 1, "1.00 KB"},
        {1536, "1.50 KB"},
        {1152, "1.13 KB"}, // exactly 1.125: a tie goes up
        {1034, "1.01 KB"}, // 1.009765625
        {MB, "1024.00 KB"},
        {MB + 1, "1.00 MB"},
        {3 * MB, "3.00 MB"},
        {GB + 1, "1.00 GB"},
        {TB, "1024.00 GB"},
        {TB + 1, "1.00 TB"},
        {5 * TB + TB / 8, "5.13 TB"}, // 5.125
        {INT64_MAX, "8388608.00 TB"},
        {INT64_MIN, "-9223372036854775808.00 B"},
        {INT64_MIN + 1, "-9223372036854775808.00 B"}, // the nearest double
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(TrafficValue(c.bytes).show().toStdString(), c.show);
    }
    EXPECT_EQ(TrafficValue(1536).trafficValueShow(), (TrafficValueShow{1.5, TrafficUnit::KB}));
    EXPECT_EQ(TrafficValue(1536).toString(), "1.50KB");
}

TEST(Traffic, TextsAndReading)
{
    const Traffic traffic(1536, 3 * 1048576);
    EXPECT_EQ(traffic.toSpeedText(), "↑ 1.50KB/s   ↓ 3.00MB/s");
    EXPECT_EQ(traffic.toString(), "1.50KB↑ 3.00MB↓");

    // Null counts as 0, but a fraction or a text throws, unlike the connection's upload, where
    // 12.9 is cut to 12.
    const auto read = Traffic::fromMap(parse(R"({"up":10,"down":null})"));
    EXPECT_EQ(read.up().value(), 10);
    EXPECT_EQ(read.down().value(), 0);
    EXPECT_THROW(Traffic::fromMap(parse(R"({"up":1.5})")), JsonTypeError);
    EXPECT_THROW(Traffic::fromMap(parse(R"({"up":"1"})")), JsonTypeError);

    const Traffic copy = traffic;
    EXPECT_EQ(copy, traffic);
    // A copy equals its source, yet a new object with the same figures must not, because the
    // moment of construction takes part in the comparison. The loop waits for the next
    // millisecond; without it both objects could fall into the same one and compare equal.
    const auto stamp = QDateTime::currentMSecsSinceEpoch();
    while (QDateTime::currentMSecsSinceEpoch() == stamp) {
    }
    EXPECT_NE(Traffic(1536, 3 * 1048576), traffic);
}

TEST(IpInfo, CloudflareTrace)
{
    struct Case {
        const char *text;
        const char *ip; // null: the read fails
        const char *loc;
    };
    // Both ip and loc must be present, though their values may be empty. Spaces and carriage
    // returns around keys and values are dropped, and the last ip wins when it is given twice. A
    // line with a second equals sign does not count, so "loc=A=B" leaves loc missing and the read
    // fails.
    const Case cases[] = {
        {"fl=1\nip=1.2.3.4\nts=1\nloc=HK\n", "1.2.3.4", "HK"},
        {"loc=JP\r\nip = 5.6.7.8 \r\n", "5.6.7.8", "JP"},
        {"ip=1.1.1.1\nloc=US\nip=2.2.2.2", "2.2.2.2", "US"},
        {"ip=\nloc=", "", ""},
        {"ip=1.1.1.1\nloc=A=B", nullptr, nullptr},
        {"ip=1.2.3.4\nfl=x", nullptr, nullptr},
        {"<html>blocked</html>", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        if (!c.ip) {
            try {
                IpInfo::fromCloudflareTrace(QString::fromUtf8(c.text));
                // Unlike FAIL, this records the failure and goes on, so the remaining rows still
                // run.
                ADD_FAILURE() << "read should fail";
            } catch (const std::invalid_argument &e) {
                EXPECT_STREQ(e.what(), "invalid cloudflare trace format");
            }
            continue;
        }
        const auto info = IpInfo::fromCloudflareTrace(QString::fromUtf8(c.text));
        EXPECT_EQ(info, (IpInfo{c.ip, c.loc}));
    }
    EXPECT_EQ(IpInfo({"1.2.3.4", "HK"}).toString(), "IpInfo{ip: 1.2.3.4, countryCode: HK}");
}

TEST(LogsState, Filter)
{
    const std::vector<Log> logs{{LogLevel::info, "Connected to HK", "t"},
                                {LogLevel::error, "dial failed", "t"},
                                {LogLevel::warning, "slow", "t"}};
    struct Case {
        QStringList keywords;
        QString query;
        std::vector<QString> payloads;
    };
    // Keywords are compared with the level, and all must match; a log has one level, so "error"
    // with "info" finds nothing. The query ignores case and searches payload and level name, which
    // is how "warn" finds "slow". It is not trimmed: " hk" occurs in "Connected to HK", but "hk "
    // does not.
    const Case cases[] = {
        {{}, "", {"Connected to HK", "dial failed", "slow"}},
        {{"error"}, "", {"dial failed"}},
        {{"error", "info"}, "", {}},
        {{}, "hk", {"Connected to HK"}},
        {{}, "warn", {"slow"}},
        {{}, " hk", {"Connected to HK"}},
        {{}, "hk ", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        std::vector<QString> payloads;
        for (const Log &log : LogsState{logs, c.keywords, c.query}.list())
            payloads.push_back(log.payload);
        EXPECT_EQ(payloads, c.payloads);
    }
}

TEST(TrackerInfosState, Filter)
{
    auto record = [](QString id, QString host, QString ip, QString process, QStringList chains) {
        TrackerInfo info;
        info.id = id;
        // Every record gets the same network, so that the query "tcp" has to find all three.
        info.metadata.network = "tcp";
        info.metadata.host = host;
        info.metadata.destinationIP = ip;
        info.metadata.process = process;
        info.chains = chains;
        return info;
    };
    const std::vector<TrackerInfo> infos{
        record("1", "api.example.com", "10.0.0.1", "curl", {"HK 01", "Proxy"}),
        record("2", "", "192.168.1.9", "Safari", {"DIRECT"}),
        record("3", "video.host", "10.0.0.2", "", {"JP 02", "Proxy"})};
    struct Case {
        QStringList keywords;
        QString query;
        QStringList ids;
    };
    // Several keywords must all match, each against a chain name or the process: "Proxy" fits
    // records 1 and 3, and adding "JP 02" leaves only 3.
    const Case cases[] = {
        {{}, "", {"1", "2", "3"}},
        {{}, "  EXAMPLE ", {"1"}}, // host matched trimmed
        {{}, "192.168", {"2"}},    // destination IP
        {{}, " 192.168", {}},      // destination IP is matched untrimmed
        {{}, "hk 01proxy", {"1"}}, // chains joined without a separator
        {{"Proxy"}, "", {"1", "3"}},
        {{"Safari"}, "", {"2"}},
        {{"Prox"}, "", {}}, // keywords match whole names only
        {{"Proxy", "JP 02"}, "", {"3"}},
        {{}, "tcp", {"1", "2", "3"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        QStringList ids;
        for (const auto &info : TrackerInfosState{infos, c.keywords, c.query}.list())
            ids << info.id;
        EXPECT_EQ(ids, c.ids);
    }
}

TEST(FileInfo, Desc)
{
    // 1536 / 1024 gives the 1.50 KB; the time part is the caller's text, so the current date can't
    // make the result vary.
    const FileInfo info{1536, QDateTime::currentDateTime()};
    EXPECT_EQ(info.desc("Just now"), "1.50 KB  ·  Just now");
}
