// Drives the PelmoCore executable over its socket the way the application does.
#include "support/core_socket.h"

#include <QHttpServer>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <memory>

using Json = nlohmann::ordered_json;

#include "core_fixtures.h"

class TestPelmoCore : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void answersInitialisationAndValidation();
    void readsProfilesAndReportsMissingOnes();
    void readsAProfileAsItsFileNowHoldsItAfterACheck();
    void appliesConfigurationWithSelections();
    void aPatternPastTheMatchLimitMatchesNothingInThatList();
    void boundsACostlyPatternOverALoad_data();
    void boundsACostlyPatternOverALoad();
    void refusesAHostileProfileAndKeepsItsConfiguration();
    void testsDelaysOverRealConnections();
    void toleratesLineEndingsAndSkipsBadLines();
    void geodataUpdatesStayInsideTheHome();
    void forwardsTrafficThroughTheMixedPort_data();
    void forwardsTrafficThroughTheMixedPort();
    void runningListenerFollowsTheConfiguredPort_data();
    void runningListenerFollowsTheConfiguredPort();

private:
    Json call(const std::string &method, const Json &data = nullptr)
    {
        return m_core->call(method, data);
    }
    // The fixture profile as the core reads it.
    Json loadProfile();

    QTemporaryDir m_dir;
    std::unique_ptr<CoreSocket> m_core;
    int m_run = 0;
};

void TestPelmoCore::init()
{
    const QString dir = m_dir.filePath(QStringLiteral("run-%1").arg(++m_run));
    QVERIFY(QDir().mkpath(dir));
    m_core = std::make_unique<CoreSocket>(dir);
    QVERIFY(m_core->connected());
}

void TestPelmoCore::cleanup()
{
    m_core.reset();
}

Json TestPelmoCore::loadProfile()
{
    const QString path = m_dir.filePath(QStringLiteral("profile.yaml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return nullptr;
    file.write(kProfile);
    file.close();
    return call("getConfig", path.toStdString())["data"];
}

void TestPelmoCore::answersInitialisationAndValidation()
{
    QCOMPARE(call("getIsInit")["data"], Json(false));
    const Json params = {{"home-dir", m_dir.path().toStdString()}, {"version", 14}};
    QCOMPARE(call("initClash", params.dump())["data"], Json(true));
    QCOMPARE(call("getIsInit")["data"], Json(true));

    QCOMPARE(call("validateConfig", kProfile)["data"], Json(""));
    const auto broken =
        call("validateConfig", "proxy-groups:\n  - {name: G, type: select, proxies: [Nope]}\n");
    QVERIFY(broken["data"].get<std::string>().find("Nope") != std::string::npos);
    QVERIFY(!call("validateConfig", "- just\n- a list\n")["data"].get<std::string>().empty());
}

void TestPelmoCore::readsProfilesAndReportsMissingOnes()
{
    const QString path = m_dir.filePath(QStringLiteral("profile.yaml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kProfile);
    file.close();
    const auto reply = call("getConfig", path.toStdString());
    QCOMPARE(reply["code"], Json(0));
    QCOMPARE(reply["data"]["proxies"].size(), 2u);
    QCOMPARE(reply["data"]["proxies"][0]["port"], Json(18001));
    QCOMPARE(reply["data"]["proxies"][1]["uuid"], Json(0));

    const auto missing =
        call("getConfig", m_dir.filePath(QStringLiteral("gone.yaml")).toStdString());
    QCOMPARE(missing["code"], Json(-1));
    QVERIFY(missing["data"].is_string());
}

// A checked text is read back from the file that holds it without reading it again; a file
// that holds something else than what was checked, or that changed since, is read as it is.
void TestPelmoCore::readsAProfileAsItsFileNowHoldsItAfterACheck()
{
    const QString path = m_dir.filePath(QStringLiteral("checked.yaml"));
    const auto writeProfile = [&path](const QByteArray &text) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    const QByteArray checked(kProfile);
    QByteArray other = checked;
    other.replace("port: 18001", "port: 18011");
    const auto portRead = [&] {
        const auto reply = call("getConfig", path.toStdString());
        return reply["code"] == Json(0) ? reply["data"]["proxies"][0]["port"] : Json();
    };

    QCOMPARE(call("validateConfig", checked.toStdString())["data"], Json(""));
    QVERIFY(writeProfile(other));
    QCOMPARE(portRead(), Json(18011));

    QCOMPARE(call("validateConfig", checked.toStdString())["data"], Json(""));
    QVERIFY(writeProfile(checked));
    const auto reply = call("getConfig", path.toStdString());
    QCOMPARE(reply["code"], Json(0));
    QCOMPARE(reply["data"]["proxies"].size(), 2u);
    QCOMPARE(reply["data"]["proxies"][0]["port"], Json(18001));
    QCOMPARE(reply["data"]["proxy-groups"][1]["url"], Json("http://127.0.0.1/generate_204"));
    // Asked again (read from the file this time: the same answer), and after the file changed.
    QCOMPARE(call("getConfig", path.toStdString())["data"].dump(), reply["data"].dump());
    QVERIFY(writeProfile(other));
    QCOMPARE(portRead(), Json(18011));

    // A refused text is not kept for the file that holds it.
    QByteArray refused = checked;
    refused.replace("proxies: [\"Tokyo 01\", \"Osaka 02\", Auto]", "proxies: [Nope]");
    QVERIFY(!call("validateConfig", refused.toStdString())["data"].get<std::string>().empty());
    QVERIFY(writeProfile(refused));
    const auto unread = call("getConfig", path.toStdString());
    QCOMPARE(unread["code"], Json(0));
    QCOMPARE(unread["data"]["proxy-groups"][0]["proxies"], Json::array({"Nope"}));
}

void TestPelmoCore::appliesConfigurationWithSelections()
{
    const Json config = loadProfile();
    const Json setup = {{"config", config},
                        {"selected-map", {{"Proxy", "Osaka 02"}}},
                        {"test-url", "http://127.0.0.1/generate_204"}};
    QCOMPARE(call("setupConfig", setup.dump())["data"], Json(""));

    const auto proxies = call("getProxies")["data"];
    QCOMPARE(proxies["Proxy"]["now"], Json("Osaka 02"));
    QCOMPARE(proxies["Proxy"]["type"], Json("Selector"));
    QCOMPARE(proxies["Auto"]["type"], Json("URLTest"));
    QCOMPARE(proxies["Tokyo 01"]["type"], Json("Shadowsocks"));
    QVERIFY(proxies["GLOBAL"]["all"].size() >= 4);
    // Every group says whether it is hidden, as a real core does.
    QCOMPARE(proxies["Proxy"]["hidden"], Json(false));
    QCOMPARE(proxies["GLOBAL"]["hidden"], Json(false));

    const Json change = {{"group-name", "Proxy"}, {"proxy-name", "Tokyo 01"}};
    QCOMPARE(call("changeProxy", change.dump())["data"], Json(""));
    QCOMPARE(call("getProxies")["data"]["Proxy"]["now"], Json("Tokyo 01"));
    const Json wrong = {{"group-name", "Proxy"}, {"proxy-name", "Mars"}};
    QVERIFY(!call("changeProxy", wrong.dump())["data"].get<std::string>().empty());
}

// A pattern that backtracks without end on one name matches nothing in that list of names,
// even names of it that it matched at once; the same pattern over other lists (a provider's
// names, another group's own list) keeps its answers. The log names it once, with where it
// went past, and the application is told the group.
void TestPelmoCore::aPatternPastTheMatchLimitMatchesNothingInThatList()
{
    const std::string hostile = "^(a|aa)+$";
    const std::string longName = std::string(40, 'a') + "!";
    const Json proxy = {{"type", "ss"}, {"server", "127.0.0.1"}, {"port", 9}};
    Json config = {{"mode", "rule"}, {"log-level", "info"}, {"proxies", Json::array()}};
    for (const std::string &name : {longName, std::string("aaaa")}) {
        config["proxies"].push_back(proxy);
        config["proxies"].back()["name"] = name;
    }
    config["proxy-providers"] = {{"inline",
                                  {{"type", "inline"},
                                   {"filter", hostile},
                                   {"payload", Json::array({{{"name", "aa"}, {"type", "ss"}}})}}}};
    config["proxy-groups"] =
        Json::array({{{"name", "Matching"},
                      {"type", "select"},
                      {"include-all", true},
                      {"filter", hostile},
                      {"empty-fallback", "REJECT"}},
                     {{"name", "Excluding"},
                      {"type", "select"},
                      {"proxies", {"aaaa", "DIRECT"}},
                      {"exclude-filter", hostile}},
                     {{"name", "Provided"}, {"type", "select"}, {"use", {"inline"}}}});
    call("startLog");
    const Json setup = {{"config", config}, {"selected-map", Json::object()}, {"test-url", ""}};
    QCOMPARE(call("setupConfig", setup.dump())["data"], Json(""));

    const auto proxies = call("getProxies")["data"];
    // Of the profile's own proxies it takes none; the provider's "aa" it takes.
    QCOMPARE(proxies["Matching"]["all"], Json::array({"aa"}));
    QCOMPARE(proxies["Excluding"]["all"], Json::array({"DIRECT"}));
    QCOMPARE(proxies["Provided"]["all"], Json::array({"aa"}));
    const QList<Json> limits = m_core->messagesOf("limit");
    QCOMPARE(int(limits.size()), 1);
    QCOMPARE(limits.front()["groups"], Json::array({"Matching"}));
    const auto warnings =
        std::count_if(m_core->messages.begin(), m_core->messages.end(), [](const Json &m) {
            return m["type"] == "log" &&
                   m["data"]["Payload"].get<std::string>().find("match limit") != std::string::npos;
        });
    QCOMPARE(warnings, 1);
    QVERIFY(
        std::any_of(m_core->messages.begin(), m_core->messages.end(), [&hostile](const Json &m) {
            return m["type"] == "log" && m["data"]["LogLevel"] == "warning" &&
                   m["data"]["Payload"].get<std::string>().find(hostile) != std::string::npos;
        }));
}

// A pattern that costs much on every long name, or that switches off the engine's shortcuts,
// once held the core for minutes while it built the groups, answering nothing: each use of
// such a pattern stops at its limit, long before the last name, the group
// keeps only its own members, and the core answers the next request.
void TestPelmoCore::boundsACostlyPatternOverALoad_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("proxies");
    QTest::addColumn<QString>("logged"); // a pattern the log names as past its limit, if any
    const QString costly = QStringLiteral("(?:.{0,20}){3}[!?]");
    QTest::newRow("verbs that switch off the shortcuts")
        << QStringLiteral("(*NO_START_OPT)(*NO_AUTO_POSSESS)(*NO_JIT)(?:.{0,40}){3}[!?]") << 100
        << QString();
    QTest::newRow("tens of milliseconds on each name") << costly << 1000 << costly;
    // Each stops at its own limit.
    QStringList many;
    for (int i = 0; i < 20; ++i)
        many << costly + QStringLiteral("|x%1").arg(i);
    QTest::newRow("twenty such patterns") << many.join(QLatin1Char('`')) << 1000 << many.first();
}

void TestPelmoCore::boundsACostlyPatternOverALoad()
{
    QFETCH(QString, filter);
    QFETCH(int, proxies);
    QFETCH(QString, logged);
    Json config = {{"mode", "rule"}, {"log-level", "info"}, {"proxies", Json::array()}};
    for (int i = 0; i < proxies; ++i) {
        const std::string number = std::to_string(i);
        config["proxies"].push_back({{"name", number + std::string(500 - number.size(), 'a')},
                                     {"type", "ss"},
                                     {"server", "127.0.0.1"},
                                     {"port", 9}});
    }
    config["proxy-groups"] = Json::array({{{"name", "Filtered"},
                                           {"type", "select"},
                                           {"include-all", true},
                                           {"filter", filter.toStdString()},
                                           {"empty-fallback", "REJECT"}}});
    call("startLog");
    const Json setup = {{"config", config}, {"selected-map", Json::object()}, {"test-url", ""}};
    QCOMPARE(call("setupConfig", setup.dump())["data"], Json(""));
    QCOMPARE(call("getProxies")["data"]["Filtered"]["all"], Json::array({"REJECT"}));
    const QList<Json> setups = m_core->journal().of("setupConfig");
    QCOMPARE(int(setups.size()), 1);
    const int patterns = int(filter.count(QLatin1Char('`'))) + 1;
    QVERIFY2(setups.front()["job"]["matches"].get<int>() < patterns * proxies,
             setups.front()["job"].dump().c_str());
    const bool named =
        std::any_of(m_core->messages.begin(), m_core->messages.end(), [&logged](const Json &m) {
            if (m["type"] != "log")
                return false;
            const auto payload = m["data"]["Payload"].get<std::string>();
            return payload.find("match limit") != std::string::npos &&
                   payload.find(logged.toStdString()) != std::string::npos;
        });
    QCOMPARE(named, !logged.isEmpty());
}

// A profile that anchors a long list at each of 150 levels, without a single alias, took the
// core past a gigabyte and past this test's wait for an answer: it is refused at once, the
// core goes on answering and the configuration it runs stays as it was.
void TestPelmoCore::refusesAHostileProfileAndKeepsItsConfiguration()
{
    const Json setup = {{"config", loadProfile()}, {"selected-map", {{"Proxy", "Osaka 02"}}}};
    QCOMPARE(call("setupConfig", setup.dump())["data"], Json(""));

    std::string hostile = "a: &a0\n";
    for (int level = 1; level < 150; ++level)
        hostile +=
            std::string(std::size_t(2 * level), ' ') + "b: &a" + std::to_string(level) + "\n";
    hostile += std::string(300, ' ') + "b: [";
    for (int i = 0; i < 100000; ++i)
        hostile += "1, ";
    hostile += "1]\n";
    const Json refused = call("validateConfig", hostile);
    QVERIFY(refused.is_object());
    QCOMPARE(refused["data"], Json("yaml: document contains excessive aliasing"));

    QCOMPARE(call("getProxies")["data"]["Proxy"]["now"], Json("Osaka 02"));
}

void TestPelmoCore::testsDelaysOverRealConnections()
{
    QTcpServer reachable; // stands for a proxy server; the other proxy's port is closed
    QVERIFY(reachable.listen(QHostAddress::LocalHost));
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();

    Json config = loadProfile();
    config["proxies"][0]["port"] = closedPort;
    config["proxies"][1]["port"] = reachable.serverPort();
    const Json setup = {{"config", config}, {"selected-map", Json::object()}, {"test-url", ""}};
    QCOMPARE(call("setupConfig", setup.dump())["data"], Json(""));

    const Json up = {{"proxy-name", "Osaka 02"}, {"timeout", 3000}, {"test-url", "http://x/"}};
    const auto upDelay = Json::parse(call("asyncTestDelay", up.dump())["data"].get<std::string>());
    QCOMPARE(upDelay["name"], Json("Osaka 02"));
    QCOMPARE(upDelay["url"], Json("http://x/"));
    QVERIFY(upDelay["value"].get<int>() > 0);
    const Json down = {{"proxy-name", "Tokyo 01"}, {"timeout", 3000}, {"test-url", "http://x/"}};
    const auto downDelay =
        Json::parse(call("asyncTestDelay", down.dump())["data"].get<std::string>());
    QCOMPARE(downDelay["value"], Json(-1));
    // The automatic group takes the member that answered.
    QCOMPARE(call("getProxies")["data"]["Auto"]["now"], Json("Osaka 02"));

    // Setting the configuration up tested the automatic group's members and pushed the results.
    const auto delays = [this] {
        return std::count_if(m_core->messages.begin(), m_core->messages.end(),
                             [](const Json &m) { return m["type"] == "delay"; });
    };
    QElapsedTimer clock;
    clock.start();
    while (delays() < 2 && clock.elapsed() < 5000)
        call("getIsInit"); // collects what the core pushes meanwhile
    QCOMPARE(delays(), 2);
}

void TestPelmoCore::geodataUpdatesStayInsideTheHome()
{
    const auto update = [this](const char *name) {
        const Json params = {{"geo-type", "GeoIp"}, {"geo-name", name}};
        return call("updateGeoData", params.dump())["data"].get<std::string>();
    };
    QCOMPARE(update("GeoIP.dat"), std::string("core is not initialised"));
    const QString home = m_dir.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(home));
    QFile geo(home + QStringLiteral("/GeoIP.dat"));
    QVERIFY(geo.open(QIODevice::WriteOnly));
    geo.close();
    call("initClash", Json({{"home-dir", home.toStdString()}, {"version", 14}}).dump());
    QCOMPARE(update("GeoIP.dat"), std::string());
    QVERIFY(!update("../GeoIP.dat").empty());
    QVERIFY(!update("..").empty());
}

void TestPelmoCore::toleratesLineEndingsAndSkipsBadLines()
{
    m_core->sendRaw("not json at all\n");
    m_core->sendRaw("  {\"method\":\"getIsInit\",\"data\":null,\"id\":\"a\"}  \r\n");
    const auto reply = m_core->nextLine();
    QCOMPARE(reply["id"], Json("a"));
    QCOMPARE(reply["data"], Json(false));
}

void TestPelmoCore::forwardsTrafficThroughTheMixedPort_data()
{
    QTest::addColumn<QString>("rulesKey");
    QTest::addColumn<QStringList>("chains");
    // Setup parameters carry the rules under "rule"; "rules" is the key of a profile file,
    // which the setup does not read.
    QTest::newRow("rule") << QStringLiteral("rule")
                          << QStringList{QStringLiteral("DIRECT"), QStringLiteral("Out")};
    QTest::newRow("rules is not read")
        << QStringLiteral("rules") << QStringList{QStringLiteral("DIRECT")};
}

void TestPelmoCore::forwardsTrafficThroughTheMixedPort()
{
    QFETCH(QString, rulesKey);
    QFETCH(QStringList, chains);
    QHttpServer origin;
    origin.route(QStringLiteral("/hello"), [] { return QStringLiteral("hello through the core"); });
    const quint16 originPort = origin.listen(QHostAddress::LocalHost);
    QVERIFY(originPort != 0);

    QTcpServer probe; // find a free port for the mixed listener
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 mixedPort = probe.serverPort();
    probe.close();

    Json config = {{"mode", "rule"},
                   {"log-level", "info"},
                   {"proxies", Json::array()},
                   {"proxy-groups",
                    Json::array({{{"name", "Out"}, {"type", "select"}, {"proxies", {"DIRECT"}}}})}};
    config[rulesKey.toStdString()] = Json::array({"MATCH,Out"});
    config["mixed-port"] = mixedPort;
    call("startLog");
    QCOMPARE(call("setupConfig",
                  Json({{"config", config}, {"selected-map", Json::object()}, {"test-url", ""}})
                      .dump())["data"],
             Json(""));
    QCOMPARE(call("startListener")["data"], Json(true));

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, mixedPort);
    QVERIFY(client.waitForConnected(3000));
    client.write(QStringLiteral("GET http://127.0.0.1:%1/hello HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                "Connection: close\r\n\r\n")
                     .arg(originPort)
                     .toLatin1());
    QByteArray response;
    QElapsedTimer timer;
    timer.start();
    while (!response.contains("hello through the core") && timer.elapsed() < 5000) {
        QCoreApplication::processEvents();
        client.waitForReadyRead(50);
        response += client.readAll();
    }
    QVERIFY2(response.contains("hello through the core"), response.constData());

    const auto totals = Json::parse(call("getTotalTraffic")["data"].get<std::string>());
    QVERIFY(totals["up"].get<int>() > 0);
    QVERIFY(totals["down"].get<int>() > 0);
    Json expectedChains = Json::array();
    for (const QString &chain : chains)
        expectedChains.push_back(chain.toStdString());
    const bool sawRequest = std::any_of(
        m_core->messages.begin(), m_core->messages.end(), [&expectedChains](const Json &m) {
            return m["type"] == "request" && m["data"]["chains"] == expectedChains;
        });
    QVERIFY2(
        sawRequest,
        Json(std::vector<Json>(m_core->messages.begin(), m_core->messages.end())).dump().c_str());
    const bool sawLog = std::any_of(m_core->messages.begin(), m_core->messages.end(),
                                    [](const Json &m) { return m["type"] == "log"; });
    QVERIFY(sawLog);
    QCOMPARE(call("stopListener")["data"], Json(true));
}

// A setup or a live update that names another mixed port while the listener runs moves it
// there; a listener that is stopped opens on the new port at its next start. A port that
// cannot be taken leaves the listener where it was.
void TestPelmoCore::runningListenerFollowsTheConfiguredPort_data()
{
    QTest::addColumn<QString>("method");
    QTest::newRow("setup") << QStringLiteral("setupConfig");
    QTest::newRow("live update") << QStringLiteral("updateConfig");
}

void TestPelmoCore::runningListenerFollowsTheConfiguredPort()
{
    QFETCH(QString, method);
    const auto freePort = [] {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        return probe.serverPort();
    };
    const auto answers = [](quint16 port) {
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, port);
        return client.waitForConnected(2000);
    };
    const auto setup = [](quint16 port) {
        Json config = {{"proxies", Json::array()}, {"mixed-port", port}};
        return Json({{"config", config}, {"selected-map", Json::object()}, {"test-url", ""}})
            .dump();
    };
    const quint16 first = freePort();
    QCOMPARE(call("setupConfig", setup(first))["data"], Json(""));
    QCOMPARE(call("startListener")["data"], Json(true));
    QVERIFY(answers(first));

    const quint16 second = freePort();
    const Json data = method == QLatin1String("setupConfig")
                          ? Json(setup(second))
                          : Json(Json({{"mixed-port", second}}).dump());
    QCOMPARE(call(method.toStdString(), data)["data"], Json(""));
    QVERIFY(answers(second));
    QVERIFY(!answers(first));

    // A port another program holds: a live update is refused and the listener stays where it
    // was; a setup is taken with the listener where it was.
    QTcpServer holder;
    QVERIFY(holder.listen(QHostAddress::LocalHost));
    const Json held = method == QLatin1String("setupConfig")
                          ? Json(setup(holder.serverPort()))
                          : Json(Json({{"mixed-port", holder.serverPort()}}).dump());
    const Json refused = call(method.toStdString(), held)["data"];
    if (method == QLatin1String("updateConfig"))
        QVERIFY2(refused.get<std::string>().find("address in use") != std::string::npos,
                 refused.dump().c_str());
    else
        QCOMPARE(refused, Json(""));
    QVERIFY(answers(second));
    QCOMPARE(call("stopListener")["data"], Json(true));
}

QTEST_GUILESS_MAIN(TestPelmoCore)
#include "tst_pelmo_core.moc"
