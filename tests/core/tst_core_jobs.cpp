// The core's long jobs over its socket: a setup is one job with one budget for all its
// patterns, counted in the job thread's own CPU time, so that a profile gives the same groups
// on a busy machine as on an idle one; a pattern past its limit takes nothing where it went
// past and nothing else with it; the core answers other requests while a job runs; provider
// updates read again only what changed. The hostile shapes are scaled down: each row proves
// its bound by what the core did (its answers, the groups, the matches it ran), not by time.
#include "support/busy_processes.h"
#include "support/core_socket.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <memory>
#include <sched.h>
#include <string>
#include <vector>

using Json = nlohmann::ordered_json;

namespace {

Json proxy(const std::string &name, int port = 9)
{
    return {{"name", name}, {"type", "ss"}, {"server", "127.0.0.1"}, {"port", port}};
}

Json setupOf(const Json &config)
{
    return Json({{"config", config}, {"selected-map", Json::object()}, {"test-url", ""}}).dump();
}

// A pattern that backtracks without end on a name of many "a" and one "!": its match goes
// past the engine's steps at once. `tag` makes each text one of its own.
std::string runaway(int tag)
{
    return "^(a|aa)+$(?#" + std::to_string(tag) + ")";
}
const std::string kRunawayName = std::string(40, 'a') + "!";

// A filter that takes names with "HK" at once, but spends milliseconds, within the engine's
// steps, on each long name that ends in "!".
std::string costlyFilter(int tag)
{
    return "(?:.{0,20}){3}[!?]|HK(?#" + std::to_string(tag) + ")";
}
std::string longName(int i)
{
    const std::string number = std::to_string(i);
    return number + std::string(500 - number.size(), 'a') + "!";
}

// A region template as providers write them, over names as long as real ones get.
const std::string kRegion = "(?i)^(?=.*(?:香港|HK|🇭🇰))((?!(?:剩余|到期|官网|流量|过期)).)*$";

} // namespace

class TestCoreJobs : public QObject {
    Q_OBJECT
private slots:
    void hostileShapes_data();
    void hostileShapes();
    void requestsAreAnsweredWhileASetupRuns();
    void providerUpdatesMatchAgainOnlyWhatChanged();
    void healthCheckFollowsTheAnswer();

private:
    std::unique_ptr<CoreSocket> startCore(const QStringList &launcher = {});
    QTemporaryDir m_dir;
    int m_run = 0;
};

std::unique_ptr<CoreSocket> TestCoreJobs::startCore(const QStringList &launcher)
{
    const QString dir = m_dir.filePath(QStringLiteral("run-%1").arg(++m_run));
    QDir().mkpath(dir);
    auto core = std::make_unique<CoreSocket>(dir, launcher);
    if (core->connected())
        core->call("initClash", Json({{"home-dir", dir.toStdString()}, {"version", 14}}).dump());
    return core;
}

// Each row: a configuration, what the core answers to its setup, the groups it then reports
// (those named), the groups the "limit" message names, and how much the job did at most.
void TestCoreJobs::hostileShapes_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("groups");  // {name: members, or their count} to check
    QTest::addColumn<QByteArray>("limited"); // the groups the limit message names
    QTest::addColumn<int>("selections");     // providers selected from: once each
    QTest::addColumn<int>("matches");        // the matches the job ran, at most

    // Renames that each go past the engine's steps on the name the one before left as it
    // was: once a round each, they cost the load over again. Now each is one match, the load
    // runs once, and the rename after them that never went past still renames.
    {
        Json renames = Json::array();
        for (int i = 0; i < 40; ++i)
            renames.push_back({{"pattern", runaway(i)}, {"target", "x"}});
        renames.push_back({{"pattern", " (\\d)$"}, {"target", " 0$1"}});
        Json config = {
            {"proxies", Json::array()},
            {"proxy-providers",
             {{"chain",
               {{"type", "inline"},
                {"payload", {proxy(kRunawayName), proxy("HK 1")}},
                {"override", {{"proxy-name", renames}}}}}}},
            {"proxy-groups", {{{"name", "All"}, {"type", "select"}, {"use", {"chain"}}}}}};
        QTest::newRow("a chain of renames")
            << QByteArray::fromStdString(config.dump()) << false << QByteArray("")
            << QByteArray::fromStdString(Json({{"All", {kRunawayName, "HK 01"}}}).dump())
            << QByteArray(R"(["All"])") << 1 << 40 + 2;
    }
    // The same chain spread over a hundred providers of one proxy each.
    {
        Json config = {{"proxies", Json::array()}, {"proxy-providers", Json::object()}};
        for (int i = 0; i < 100; ++i) {
            config["proxy-providers"]["p" + std::to_string(1000 + i)] = {
                {"type", "inline"},
                {"payload", {proxy(kRunawayName + std::to_string(i))}},
                {"override", {{"proxy-name", {{{"pattern", runaway(i)}, {"target", "x"}}}}}}};
        }
        config["proxy-groups"] = {{{"name", "All"},
                                   {"type", "select"},
                                   {"include-all-providers", true},
                                   {"filter", "99$"}}};
        QTest::newRow("a chain over providers")
            << QByteArray::fromStdString(config.dump()) << false << QByteArray("")
            << QByteArray::fromStdString(Json({{"All", {kRunawayName + "99"}}}).dump())
            << QByteArray(R"(["All"])") << 100 << 100 + 100;
    }
    // A group name past the bound was matched whole by an exclusion, holding the core for a
    // minute: the profile is refused, saying which group and why.
    {
        const Json config = {{"proxies", {proxy("HK 01")}},
                             {"proxy-groups",
                              {{{"name", std::string(513, 'g')},
                                {"type", "select"},
                                {"proxies", {"HK 01"}},
                                {"exclude-filter", "x"}}}}};
        QTest::newRow("a long group name")
            << QByteArray::fromStdString(config.dump()) << false
            << QByteArray("proxy group 1: a name longer than 512 bytes") << QByteArray("{}")
            << QByteArray("[]") << 0 << 0;
    }
    // Ordinary region filters over an ordinary provider and one of long names that each cost
    // them milliseconds: the long names' uses stop at their share and take nothing; the
    // ordinary provider's keep every member.
    {
        Json config = {{"proxies", Json::array()},
                       {"proxy-providers",
                        {{"ordinary", {{"type", "inline"}, {"payload", Json::array()}}},
                         {"long", {{"type", "inline"}, {"payload", Json::array()}}}}},
                       {"proxy-groups", Json::array()}};
        for (int i = 0; i < 20; ++i)
            config["proxy-providers"]["ordinary"]["payload"].push_back(
                proxy((i % 2 ? "HK " : "JP ") + std::to_string(i)));
        for (int i = 0; i < 400; ++i)
            config["proxy-providers"]["long"]["payload"].push_back(proxy(longName(i)));
        Json groups = Json::object();
        Json limited = Json::array();
        for (int g = 0; g < 6; ++g) {
            const std::string name = "Region " + std::to_string(g);
            config["proxy-groups"].push_back({{"name", name},
                                              {"type", "url-test"},
                                              {"use", {"ordinary", "long"}},
                                              {"filter", costlyFilter(g)}});
            groups[name] = Json::array();
            for (int i = 1; i < 20; i += 2)
                groups[name].push_back("HK " + std::to_string(i));
            limited.push_back(name);
        }
        QTest::newRow("long names beside ordinary ones")
            << QByteArray::fromStdString(config.dump()) << false << QByteArray("")
            << QByteArray::fromStdString(groups.dump()) << QByteArray::fromStdString(limited.dump())
            << 2 << 6 * (400 + 20);
    }
    // Region groups as providers write them, over names as long as some providers write them
    // (each costs the template its length): read in full, idle and beside two busy processes
    // on the core's CPU alike, as the job's time is the CPU time its own thread spends.
    {
        Json config = {{"proxies", Json::array()}, {"proxy-groups", Json::array()}};
        const std::vector<std::string> regions{"🇭🇰 香港", "🇯🇵 日本", "🇺🇸 美国", "🇸🇬 新加坡"};
        std::string tail;
        while (tail.size() < 280)
            tail += " | IPLC 专线 家宽 倍率 1.5 解锁 Netflix";
        for (int i = 0; i < 2000; ++i)
            config["proxies"].push_back(
                proxy(regions[std::size_t(i) % regions.size()] + " " + std::to_string(i) + tail));
        Json groups = Json::object();
        for (int g = 0; g < 4; ++g) {
            const std::string name = "HK " + std::to_string(g);
            config["proxy-groups"].push_back({{"name", name},
                                              {"type", "select"},
                                              {"include-all-proxies", true},
                                              {"filter", kRegion + "(?#" + name + ")"}});
            groups[name] = 500; // every Hong Kong proxy
        }
        for (const bool busy : {false, true}) {
            QTest::newRow(busy ? "large region groups, busy" : "large region groups, idle")
                << QByteArray::fromStdString(config.dump()) << busy << QByteArray("")
                << QByteArray::fromStdString(groups.dump()) << QByteArray("[]") << 0 << 4 * 8000;
        }
    }
    // Many tiny objects in a key the core does not read: accepted, nothing matched.
    {
        Json config = {{"proxies", {proxy("HK 01")}}, {"x-tiny", Json::array()}};
        for (int i = 0; i < 50000; ++i)
            config["x-tiny"].push_back(Json::object());
        QTest::newRow("many tiny objects")
            << QByteArray::fromStdString(config.dump()) << false << QByteArray("")
            << QByteArray("{}") << QByteArray("[]") << 0 << 0;
    }
}

void TestCoreJobs::hostileShapes()
{
    QFETCH(QByteArray, config);
    QFETCH(bool, busy);
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, groups);
    QFETCH(QByteArray, limited);
    QFETCH(int, selections);
    QFETCH(int, matches);

    const int cpu = sched_getcpu();
    std::unique_ptr<BusyProcesses> competitors;
    if (busy)
        competitors = std::make_unique<BusyProcesses>(cpu, 2);
    const std::unique_ptr<CoreSocket> core =
        startCore(busy ? BusyProcesses::pinnedTo(cpu) : QStringList{});
    QVERIFY(core->connected());
    const Json setup = setupOf(Json::parse(config.toStdString()));
    QCOMPARE(core->call("setupConfig", setup, 120000)["data"], Json(reply.toStdString()));

    const nlohmann::json proxies = core->proxies();
    const Json wantedGroups = Json::parse(groups.toStdString());
    for (const auto &[name, members] : wantedGroups.items()) {
        QVERIFY2(proxies.contains(name), name.c_str());
        if (members.is_number())
            QCOMPARE(proxies[name]["all"].size(), members.get<std::size_t>());
        else
            QCOMPARE(proxies[name]["all"].dump(), nlohmann::json::parse(members.dump()).dump());
    }
    const QList<Json> limits = core->messagesOf("limit");
    const Json wanted = Json::parse(limited.toStdString());
    QCOMPARE(int(limits.size()), wanted.empty() ? 0 : 1);
    if (!wanted.empty())
        QCOMPARE(limits.front()["groups"].dump(), wanted.dump());

    const QList<Json> setups = core->journal().of("setupConfig");
    QCOMPARE(int(setups.size()), 1);
    const Json job = setups.front().value("job", Json::object());
    QCOMPARE(job.value("providerSelections", 0), selections);
    QVERIFY2(job.value("matches", 0) <= matches, job.dump().c_str());
}

// A setup that takes its time (long names that cost its patterns their share) runs as a job:
// requests sent after it are answered first, from the configuration in force, and a choice
// made meanwhile stays once the new configuration is in.
void TestCoreJobs::requestsAreAnsweredWhileASetupRuns()
{
    const std::unique_ptr<CoreSocket> core = startCore();
    QVERIFY(core->connected());
    const Json first = {
        {"proxies", {proxy("HK 01"), proxy("JP 01")}},
        {"proxy-groups",
         {{{"name", "Main"}, {"type", "select"}, {"proxies", {"HK 01", "JP 01"}}}}}};
    QCOMPARE(core->call("setupConfig", setupOf(first))["data"], Json(""));

    Json slow = first;
    slow["proxy-providers"] = {{"long", {{"type", "inline"}, {"payload", Json::array()}}}};
    for (int i = 0; i < 400; ++i)
        slow["proxy-providers"]["long"]["payload"].push_back(proxy(longName(i)));
    for (int g = 0; g < 6; ++g)
        slow["proxy-groups"].push_back({{"name", "Slow " + std::to_string(g)},
                                        {"type", "select"},
                                        {"use", {"long"}},
                                        {"filter", costlyFilter(g)}});
    const std::string setup = core->send("setupConfig", setupOf(slow));
    const std::string traffic = core->send("getTraffic");
    const std::string groups = core->send("getProxies");
    const std::string choice =
        core->send("changeProxy", Json({{"group-name", "Main"}, {"proxy-name", "JP 01"}}).dump());

    std::vector<std::string> order;
    Json inForce;
    while (order.size() < 4) {
        const Json line = core->nextLine(120000);
        QVERIFY(!line.is_null());
        if (line.value("method", "") == "message")
            continue;
        order.push_back(line["id"].get<std::string>());
        if (order.back() == groups)
            inForce = line["data"];
    }
    const std::vector<std::string> answered{traffic, groups, choice, setup};
    QVERIFY(order == answered);
    // The groups in force while the setup ran: the first configuration's.
    QVERIFY(inForce.contains("Main"));
    QVERIFY(!inForce.contains("Slow 0"));
    const nlohmann::json after = core->proxies();
    QVERIFY(after.contains("Slow 0"));
    QCOMPARE(after["Main"]["now"].get<std::string>(), std::string("JP 01"));
}

// Providers read from files: ten updates of one whose file stayed as it was match nothing
// again; "update all" reads every provider in one job; a provider whose file changed is
// selected from again, alone.
void TestCoreJobs::providerUpdatesMatchAgainOnlyWhatChanged()
{
    const std::unique_ptr<CoreSocket> core = startCore();
    QVERIFY(core->connected());
    const auto writeProvider = [&core](const char *name, int count) {
        Json proxies = Json::array();
        for (int i = 0; i < count; ++i)
            proxies.push_back(proxy(longName(i)));
        QFile file(core->dir() + QStringLiteral("/%1.yaml").arg(QLatin1String(name)));
        return file.open(QIODevice::WriteOnly) &&
               file.write(QByteArray::fromStdString(Json({{"proxies", proxies}}).dump())) > 0;
    };
    Json config = {{"proxies", Json::array()},
                   {"proxy-providers", Json::object()},
                   {"proxy-groups", Json::array()}};
    for (const char *name : {"a", "b", "c"}) {
        QVERIFY(writeProvider(name, 100));
        config["proxy-providers"][name] = {{"type", "http"},
                                           {"url", "http://127.0.0.1:9/"},
                                           {"path", std::string(name) + ".yaml"},
                                           {"filter", costlyFilter(name[0])}};
        config["proxy-groups"].push_back({{"name", std::string("G ") + name},
                                          {"type", "select"},
                                          {"use", {name}},
                                          {"exclude-filter", costlyFilter(10 + name[0])}});
    }
    QCOMPARE(core->call("setupConfig", setupOf(config), 120000)["data"], Json(""));

    for (int i = 0; i < 10; ++i)
        QCOMPARE(core->call("updateExternalProvider", "a")["data"], Json(""));
    const QList<Json> updates = core->journal().of("updateExternalProvider");
    QCOMPARE(int(updates.size()), 10);
    for (const Json &update : updates)
        QCOMPARE(update["job"]["matches"], Json(0));

    // "Update all" asks for every provider at once.
    QVERIFY(writeProvider("b", 50));
    const std::vector<std::string> ids = core->sendTogether({{"updateExternalProvider", "a"},
                                                             {"updateExternalProvider", "b"},
                                                             {"updateExternalProvider", "c"}});
    for (const auto &id : ids)
        QCOMPARE(core->answerTo(id, 120000)["data"], Json(""));
    const QList<Json> all = core->journal().of("updateExternalProvider").mid(10);
    QCOMPARE(int(all.size()), 3);
    for (const Json &update : all) {
        QCOMPARE(update["job"]["names"], Json({"a", "b", "c"}));
        QCOMPARE(update["job"]["providerSelections"], Json(1));
    }
}

// The members of automatic groups are tested after the setup is answered, however many
// there are, and every one of them is tested.
void TestCoreJobs::healthCheckFollowsTheAnswer()
{
    const std::unique_ptr<CoreSocket> core = startCore();
    QVERIFY(core->connected());
    Json config = {
        {"proxies", Json::array()},
        {"proxy-groups", {{{"name", "Auto"}, {"type", "url-test"}, {"proxies", Json::array()}}}}};
    for (int i = 0; i < 2000; ++i) {
        config["proxies"].push_back(proxy("m" + std::to_string(i), 1 + i % 7));
        config["proxy-groups"][0]["proxies"].push_back("m" + std::to_string(i));
    }
    QCOMPARE(core->call("setupConfig", setupOf(config))["data"], Json(""));
    QCOMPARE(int(core->messagesOf("delay").size()), 0);
    QVERIFY(core->call("getTraffic")["data"].is_string());
    const auto tested = [&core] {
        core->call("getIsInit"); // takes in what the core pushed meanwhile
        return int(core->messagesOf("delay").size());
    };
    QTRY_COMPARE_WITH_TIMEOUT(tested(), 2000, 60000);
}

QTEST_GUILESS_MAIN(TestCoreJobs)
#include "tst_core_jobs.moc"
