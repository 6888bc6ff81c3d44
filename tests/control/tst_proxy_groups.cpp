/*
 * Exercises loading, picking, sorting and delay testing of proxy groups against a scripted core.
 * Tests that drive the controller build an OperationsRig, and where the core must answer they set
 * its respond handler to choose a reply for each action. Results are then read from the state
 * cells in rig.app and rig.config, from the sent actions or from the log. Work that can finish by
 * itself goes through runTask, while debounced work and held replies are awaited with the QTRY
 * macros. The timings are shortened once, before the first test, and the retries and debounces
 * rely on that to end within the QTRY limits.
 */
#include "common/async/timings.h"
#include "common/log_capture.h"
#include "controller/delay_tester.h"
#include "controller/profile_selection.h"
#include "controller/proxy_groups.h"
#include "controller/proxy_queries.h"
#include "controller/proxy_sorter.h"
#include "operations_rig.h"
#include "support/run_task.h"

#include <QtTest>

#include <algorithm>
#include <memory>
#include <span>

namespace {

Proxy proxy(const QString &name, const QString &type = QStringLiteral("Shadowsocks"))
{
    return Proxy{name, type, std::nullopt};
}

// Members become plain proxies of the default type, even when a member is itself the name of a
// group, as "Auto" is in delayTestTargets. Tests that nest groups therefore depend on the nested
// group being found by name in the loaded list.
Group group(const QString &name, GroupType type, QStringList members,
            std::optional<QString> now = std::nullopt, std::optional<QString> testUrl = {})
{
    Group out;
    out.name = name;
    out.type = type;
    out.now = std::move(now);
    out.hidden = false;
    out.testUrl = std::move(testUrl);
    for (const QString &member : members)
        out.all.push_back(proxy(member));
    return out;
}

// Keeps the order of the proxies, so comparing the result with a list checks the sequence and not
// just the content.
QStringList names(std::span<const Proxy> proxies)
{
    QStringList out;
    for (const Proxy &p : proxies)
        out << p.name;
    return out;
}

// The profile is also made the current one, because ProfileSelection stores choices in the current
// profile and stores nothing when there is none.
Config withProfile()
{
    Config config;
    Profile profile;
    profile.id = QStringLiteral("p1");
    profile.label = QStringLiteral("p1");
    config.profiles = {profile};
    config.currentProfileId = profile.id;
    return config;
}

// The core's answer to getProxies: a selector over two proxies under GLOBAL.
Json proxiesMap()
{
    // Five entries, of which the three with "all" become groups. The load tests count on exactly
    // three, and reloadSharesUnchangedMembers also on their order: GLOBAL, Proxy, Video.
    return Json::parse(R"({
      "HK": {"name": "HK", "type": "Shadowsocks"},
      "JP": {"name": "JP", "type": "Shadowsocks"},
      "Proxy": {"name": "Proxy", "type": "Selector", "all": ["HK", "JP"], "now": "HK"},
      "Video": {"name": "Video", "type": "Selector", "all": ["HK", "JP"], "now": "HK"},
      "GLOBAL": {"name": "GLOBAL", "type": "Selector", "all": ["Proxy", "Video"], "now": "Proxy"}
    })");
}

// Delay answers the test holds back and releases, counting how many wait at once.
struct HeldDelays {
    // Actions received but not yet answered, in order of arrival, kept whole because replyTo needs
    // the original action.
    QList<Json> waiting;
    // Highest size waiting has reached. releaseAll does not reset it, so it covers the whole run.
    int mostInFlight = 0;
    QStringList tested;

    // The handler captures this object by pointer, so the object must stay where it is for as long
    // as actions can arrive.
    void attach(OperationsRig &rig)
    {
        rig.respond = [this](FakeTransport &core, const Json &action) {
            // Everything except a delay test is answered at once, so only delay tests are ever
            // held back.
            if (action["method"] != "asyncTestDelay") {
                core.replyTo(action, Json(""));
                return;
            }
            waiting << action;
            // The action carries its data as JSON text inside a string, which needs a second
            // parse.
            const Json data = Json::parse(action["data"].get<std::string>());
            tested << QString::fromStdString(data["proxy-name"].get<std::string>());
            mostInFlight = std::max(mostInFlight, int(waiting.size()));
        };
    }
    // Answers every waiting test with `value`.
    void releaseAll(FakeTransport &core, int value = 100)
    {
        // The list is emptied before the first reply goes out. If a reply lets the next batch
        // start, its actions land in the fresh list instead of changing the one being looped over,
        // and they wait for the next release.
        const QList<Json> now = std::exchange(waiting, {});
        for (const Json &action : now) {
            const Json data = Json::parse(action["data"].get<std::string>());
            // The reply repeats the name and URL of the request and is sent as JSON text in a
            // string, the same form as the request data.
            const Json delay = {
                {"name", data["proxy-name"]}, {"url", data["test-url"]}, {"value", value}};
            core.replyTo(action, Json(delay.dump()));
        }
    }
};

} // namespace

// Each test that needs a rig builds its own, so no groups, delays or profiles carry over from one
// test to the next. The scaled timings are the one thing they share.
class TestProxyGroups : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all tests and stays in force for the process. A pause of one second, for
    // example, shrinks to 20 ms.
    void initTestCase() { Timings::setCurrent(Timings{}.scaled(0.02)); }

    // Empty answers count as failures; the first load that finds nothing is tried again
    // later, and a list of groups is never replaced by an empty one.
    void groupsLoad()
    {
        OperationsRig rig;
        int answers = 0;
        int emptyAnswers = 7; // five of the first load, two of the retry
        rig.respond = [&](FakeTransport &core, const Json &action) {
            if (action["method"] == "getProxies") {
                ++answers;
                // The decrement comes after the comparison: calls that see 7 down to 1 get an
                // empty object, and the eighth sees 0 and gets the map.
                core.replyTo(action, emptyAnswers-- > 0 ? Json::object() : proxiesMap());
                return;
            }
            core.replyTo(action, Json(""));
        };
        LogCapture log;
        // A failed load ends in a log line and not in an exception, which runTask would pass on as
        // it does in delayTestFailure. The capture has to exist before this call to see that line.
        runTask(rig.controller->groups().updateGroups());
        QCOMPARE(answers, 5);
        QVERIFY(rig.app.groups()->value().empty());
        QVERIFY(log.contains(QStringLiteral("updateGroups initial load failed, scheduling retry: "
                                            "retry exhausted after 5 attempts")));
        // The retry follows by itself and succeeds on its third attempt.
        QTRY_COMPARE(rig.app.groups()->value().size(), std::size_t(3));
        // Five attempts of the first load plus three of the retry, the last of which succeeded.
        QCOMPARE(answers, 8);

        // Later failures keep the groups.
        emptyAnswers = 5;
        // Five empty answers use up one full round of attempts, so this update fails as a whole.
        // The spy is created after the successful load and so counts only what the failing one
        // does.
        QSignalSpy groups(rig.app.groups(), &StateCell::valueChanged);
        runTask(rig.controller->groups().updateGroups());
        QCOMPARE(groups.count(), 0);
        QCOMPARE(rig.app.groups()->value().size(), std::size_t(3));
        QVERIFY(log.contains(QStringLiteral(
            "updateGroups error, keeping existing groups: retry exhausted after 5 attempts")));
    }

    // A reload still waiting for the core when the controller and the core go away (a pick's
    // reload at the end of a session) ends quietly, touching neither of them again.
    void reloadInFlightOutlivesNothing()
    {
        // Held by pointer so that the test can destroy the rig while a request is still open.
        auto rig = std::make_unique<OperationsRig>();
        int asked = 0;
        rig->respond = [&asked](FakeTransport &core, const Json &action) {
            if (action["method"] == "getProxies")
                ++asked; // never answered
            else
                core.replyTo(action, Json(""));
        };
        rig->controller->groups().updateGroupsDebounce();
        // The debounced call returns before anything is sent. Waiting for the request makes sure
        // the teardown meets a reload in flight and not merely a pending debounce timer.
        QTRY_COMPARE(asked, 1);
        // Starts before the rig is destroyed, so lines logged during the teardown are caught as
        // well.
        LogCapture log;
        rig.reset();
        const Timings timings = Timings::current();
        // Waits one pause more than there are attempts, plus 200 ms. With five attempts that is
        // six pauses, long enough for a surviving retry loop to ask again or to log its failure.
        QTest::qWait(int((timings.retryPause * (timings.retryAttempts + 1)).count()) + 200);
        QCOMPARE(asked, 1);
        QCOMPARE(log.lines(), QStringList());
    }

    // A reload keeps the held member list of every group whose members did not change, so
    // the states built from either load share one copy; a changed group gets its new list.
    void reloadSharesUnchangedMembers()
    {
        OperationsRig rig;
        Json answer = proxiesMap();
        // The answer is captured by reference, so editing it between the two loads changes what
        // the second one receives.
        rig.respond = [&answer](FakeTransport &core, const Json &action) {
            core.replyTo(action, action["method"] == "getProxies" ? answer : Json(""));
        };
        runTask(rig.controller->groups().updateGroups());
        // A copy, because the next update replaces the value in the cell and the old member lists
        // are needed for the comparison.
        const std::vector<Group> first = rig.app.groups()->value();
        QCOMPARE(first.size(), std::size_t(3));
        answer["Video"]["all"] = Json::array({"JP"});
        runTask(rig.controller->groups().updateGroups());
        const std::vector<Group> &second = rig.app.groups()->value();
        QCOMPARE(second.size(), std::size_t(3));
        // The checks below go by index, so the order is confirmed first.
        QCOMPARE(second[0].name, QStringLiteral("GLOBAL"));
        // Compares buffer addresses, not contents: equal pointers mean both lists share one copy.
        // constData is used because, unlike data, it never detaches a shared list.
        QCOMPARE(second[0].all.constData(), first[0].all.constData());
        QCOMPARE(second[1].all.constData(), first[1].all.constData());
        QVERIFY(second[2].all.constData() != first[2].all.constData());
        QCOMPARE(names(second[2].all), QStringList{QStringLiteral("JP")});
    }

    // Picks within the debounce time: the last one per group is applied, in every group
    // picked, and the groups are loaded again afterwards. The stored choice follows every
    // pick at once.
    void pickedProxiesPerGroup()
    {
        OperationsRig rig(withProfile());
        rig.respond = [](FakeTransport &core, const Json &action) {
            core.replyTo(action, action["method"] == "getProxies" ? proxiesMap() : Json(""));
        };
        ProxyGroups &groups = rig.controller->groups();
        ProfileSelection &selection = rig.controller->selection();
        // The three picks follow each other without a wait, so they fall into one debounce period.
        // Proxy goes from HK to JP and Video stays at HK, which should leave two changes to send.
        for (const auto &[group, proxy] :
             {std::pair{"Proxy", "HK"}, std::pair{"Video", "HK"}, std::pair{"Proxy", "JP"}}) {
            selection.updateCurrentSelectedMap(QString::fromLatin1(group),
                                               QString::fromLatin1(proxy));
            groups.changeProxyDebounce(QString::fromLatin1(group), QString::fromLatin1(proxy));
        }
        // Checked before any waiting: the stored choice is already JP while the request to the
        // core is still pending.
        QCOMPARE(*rig.state.config().profiles.front().selectedMap.find(QStringLiteral("Proxy")),
                 QStringLiteral("JP"));
        QTRY_COMPARE(rig.sentOf("changeProxy").size(), 2);
        // The order between the two groups is left open, so the changes are looked up by content
        // and not by position.
        QList<Json> changes;
        for (const Json &action : rig.sentOf("changeProxy"))
            changes << Json::parse(action["data"].get<std::string>());
        QVERIFY(changes.contains(Json{{"group-name", "Proxy"}, {"proxy-name", "JP"}}));
        QVERIFY(changes.contains(Json{{"group-name", "Video"}, {"proxy-name", "HK"}}));
        QTRY_VERIFY(!rig.app.groups()->value().empty());
        // One step for the whole burst, not one for each pick or group.
        QTRY_COMPARE(rig.app.checkIpNum()->value(), 1);
    }

    // setProvider replaces the held entry that has the same name. No provider, or a name that is
    // not in the list, leaves the list as it was, and nothing is appended.
    void providerReplacedByName()
    {
        OperationsRig rig;
        const ExternalProvider first{QStringLiteral("a"), QStringLiteral("Proxy"), {}, 1};
        rig.app.providers()->setValue({first});
        ProxyGroups &groups = rig.controller->groups();

        groups.setProvider(std::nullopt);
        ExternalProvider unknown = first;
        unknown.name = QStringLiteral("b");
        groups.setProvider(unknown);
        QCOMPARE(rig.app.providers()->value(), std::vector<ExternalProvider>{first});

        ExternalProvider updated = first;
        updated.count = 9;
        groups.setProvider(updated);
        QCOMPARE(rig.app.providers()->value(), std::vector<ExternalProvider>{updated});
    }

    // Delays are stored by test URL first and proxy name second, and the cell signals only on a
    // real change. The first call signals, its repeat does not, the new URL "v" makes two, and
    // changing "u" from 120 to -1 makes three.
    void sameDelayChangesNothing()
    {
        OperationsRig rig;
        ProxyGroups &groups = rig.controller->groups();
        QSignalSpy changed(rig.app.delayDataSource(), &StateCell::valueChanged);
        groups.setDelay(Delay{QStringLiteral("HK"), QStringLiteral("u"), 120});
        groups.setDelay(Delay{QStringLiteral("HK"), QStringLiteral("u"), 120});
        QCOMPARE(changed.count(), 1);
        groups.setDelay(Delay{QStringLiteral("HK"), QStringLiteral("v"), 120});
        groups.setDelay(Delay{QStringLiteral("HK"), QStringLiteral("u"), -1});
        QCOMPARE(changed.count(), 3);
        const DelayMap &delays = rig.app.delayDataSource()->value();
        QCOMPARE(delays.at(QStringLiteral("u")).at(QStringLiteral("HK")), std::optional<int>(-1));
        QCOMPARE(delays.at(QStringLiteral("v")).at(QStringLiteral("HK")), std::optional<int>(120));
        QVERIFY(rig.state.appState().delayMap == delays); // the global state holds the same
    }

    // Ascending by delay, with 0, the mark of a running test, in front: e (0), d (80), a (120). A
    // failed proxy (c, -1) and one without a result (b) both go to the end, and their order
    // between themselves is not fixed, hence the comparison as a set.
    void sortByDelay()
    {
        const std::map<QString, std::optional<int>> delays{{QStringLiteral("a"), 120},
                                                           {QStringLiteral("c"), -1},
                                                           {QStringLiteral("d"), 80},
                                                           {QStringLiteral("e"), 0}};
        const std::vector<Proxy> list{proxy("a"), proxy("b"), proxy("c"), proxy("d"), proxy("e")};
        const auto sorted = ProxySorter::byDelay(list, [&](const QString &name) {
            const auto found = delays.find(name);
            return found == delays.end() ? std::nullopt : found->second;
        });
        const QStringList order = names(sorted);
        QCOMPARE(order.mid(0, 3), (QStringList{"e", "d", "a"}));
        QCOMPARE(QSet<QString>(order.begin() + 3, order.end()), (QSet<QString>{"b", "c"}));
        // The sort returns a new list and leaves the given one alone.
        QCOMPARE(names(list), (QStringList{"a", "b", "c", "d", "e"}));
    }

    // The delays of a group's sort are those of the cards, for the group's test URL.
    void sortOfDelayReadsTheCards()
    {
        OperationsRig rig;
        rig.config.overrideTestUrl()->setValue(false);
        rig.app.groups()->setValue(
            {group(QStringLiteral("Auto"), GroupType::URLTest, {QStringLiteral("JP")},
                   QStringLiteral("JP"), QStringLiteral("http://inner.test/"))});
        rig.app.delayDataSource()->setValue(
            {{QStringLiteral("http://inner.test/"), {{QStringLiteral("JP"), 30}}},
             {QStringLiteral("http://g.test/"), {{QStringLiteral("HK"), 50}}}});
        // HK has 50 under the URL passed in. Auto currently uses JP, which has 30 under Auto's own
        // URL, so Auto comes first. Looked up under the passed URL, Auto would have no delay and
        // would sort last.
        const std::vector<Proxy> list{proxy("HK"), proxy("Auto", "URLTest")};
        const auto sorted = rig.controller->queries().getSortProxies(
            list, ProxiesSortType::delay, QStringLiteral("http://g.test/"));
        QCOMPARE(names(sorted), (QStringList{"Auto", "HK"}));
        // Without a sort type the list comes back in the order given.
        QCOMPARE(rig.controller->queries().getSortProxies(list, ProxiesSortType::none, {}), list);
    }

    void sortByName_data()
    {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("expected");
        // Letter case does not decide, or "B站" and "Japan" would precede "apple". The Chinese
        // names follow their pinyin: mei, tai, xiang.
        QTest::newRow("chinese and latin")
            << QStringList{"香港 01", "Japan", "美国", "apple", "台湾", "B站"}
            << QStringList{"apple", "B站", "Japan", "美国", "台湾", "香港 01"};
        QTest::newRow("same first reading") << QStringList{"HK 2", "香港", "HK 1", "Hong Kong"}
                                            << QStringList{"HK 1", "HK 2", "Hong Kong", "香港"};
        QTest::newRow("empty name first") << QStringList{"b", "", "a"} << QStringList{"", "a", "b"};
        // A flag is made of two code points, each a surrogate pair in a QString. It is not skipped
        // either: by "Tokyo" alone this name would come before "Zurich".
        QTest::newRow("flag is one character")
            << QStringList{"🇯🇵 Tokyo", "Zurich"} << QStringList{"Zurich", "🇯🇵 Tokyo"};
    }
    void sortByName()
    {
        QFETCH(QStringList, given);
        QFETCH(QStringList, expected);
        std::vector<Proxy> list;
        for (const QString &name : given)
            list.push_back(proxy(name));
        QCOMPARE(names(ProxySorter::byName(list)), expected);
    }

    // A group test never has more tests waiting than the limit; the next batch starts once
    // the whole batch has ended, and the counter moves once at the end.
    void delayTestBatches_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("limit");
        // The batch sizes expected in order, such as 16 and then 4 for 20 proxies with a limit of
        // 16.
        QTest::addColumn<QList<int>>("batches");
        QTest::newRow("20 by 16") << 20 << 16 << QList<int>{16, 4};
        QTest::newRow("one at a time") << 3 << 1 << QList<int>{1, 1, 1};
        // A limit of 0 acts as 1, so the test still makes progress, one proxy at a time.
        QTest::newRow("limit below 1") << 2 << 0 << QList<int>{1, 1};
    }
    void delayTestBatches()
    {
        QFETCH(int, count);
        QFETCH(int, limit);
        QFETCH(QList<int>, batches);
        OperationsRig rig;
        ProxiesStyle style;
        style.concurrencyLimit = limit;
        rig.config.proxiesStyleSetting()->setValue(style);
        rig.config.overrideTestUrl()->setValue(false);
        HeldDelays held;
        held.attach(rig);
        std::vector<QString> proxies;
        for (int i = 0; i < count; ++i)
            proxies.push_back(QStringLiteral("p%1").arg(i));
        bool done = false;
        // runTask would block here, since the replies come from this same function further down.
        // The lambda takes parameters and captures nothing because the coroutine outlives the
        // temporary lambda object: parameters are kept in the coroutine frame, captures would be
        // lost.
        auto running = [](DelayTester &tester, std::vector<QString> names,
                          bool &finished) -> QCoro::Task<> {
            co_await tester.delayTest(std::move(names), QStringLiteral("http://t.test/"));
            // Reached only on a normal return. If delayTest throws, the flag stays false and the
            // wait for it below fails.
            finished = true;
        }(rig.controller->delays(), proxies, done);
        for (int size : batches) {
            QTRY_COMPARE(held.waiting.size(), size);
            QTest::qWait(5); // nothing more starts while the batch waits
            QCOMPARE(held.waiting.size(), size);
            // The waiting proxies show their running mark.
            const auto &marks =
                rig.app.delayDataSource()->value().at(QStringLiteral("http://t.test/"));
            // The marks are read before the release, because the results then take the place of
            // the 0 that stands for a running test.
            const Json first = Json::parse(held.waiting.front()["data"].get<std::string>());
            QCOMPARE(marks.at(QString::fromStdString(first["proxy-name"].get<std::string>())),
                     std::optional<int>(0));
            // Checked in every round, so a counter that moved after each batch would be caught in
            // the second one.
            QCOMPARE(rig.app.sortNum()->value(), 0);
            held.releaseAll(rig.transport);
        }
        QTRY_VERIFY(done);
        // The first batch is the largest in each row, so the peak must equal it.
        QCOMPARE(held.mostInFlight, batches.front());
        QCOMPARE(rig.app.sortNum()->value(), 1);
        // Every proxy, from whichever batch, ends up under the one URL that was passed in.
        QCOMPARE(rig.app.delayDataSource()->value().at(QStringLiteral("http://t.test/")).size(),
                 std::size_t(count));
    }

    // Each name once; a group is tested as the proxy it finally uses, with the innermost
    // group's URL, unless the setting overrides every URL.
    void delayTestTargets_data()
    {
        QTest::addColumn<bool>("overrideTestUrl");
        QTest::addColumn<QStringList>("expected"); // "proxy@url" as sent
        // HK is no group and keeps the URL of the call. Auto resolves to JP and brings its own
        // URL.
        QTest::newRow("group URLs")
            << false << QStringList{"HK@http://given.test/", "JP@http://inner.test/"};
        QTest::newRow("overridden")
            << true << QStringList{"HK@http://app.test/", "JP@http://app.test/"};
    }
    void delayTestTargets()
    {
        QFETCH(bool, overrideTestUrl);
        QFETCH(QStringList, expected);
        OperationsRig rig(withProfile());
        rig.config.overrideTestUrl()->setValue(overrideTestUrl);
        // The settings are read, changed in one field and written back, so the others keep their
        // values.
        AppSettingProps settings = rig.config.appSetting()->value();
        settings.testUrl = QStringLiteral("http://app.test/");
        rig.config.appSetting()->setValue(settings);
        rig.app.groups()->setValue(
            {group(QStringLiteral("Proxy"), GroupType::Selector,
                   {QStringLiteral("HK"), QStringLiteral("Auto")}, QStringLiteral("HK")),
             group(QStringLiteral("Auto"), GroupType::URLTest, {QStringLiteral("JP")},
                   QStringLiteral("JP"), QStringLiteral("http://inner.test/"))});
        QStringList sent;
        rig.respond = [&](FakeTransport &core, const Json &action) {
            const Json data = Json::parse(action["data"].get<std::string>());
            // Records the proxy and URL actually sent, after groups have been resolved, which is
            // what the expected column describes.
            sent << QString::fromStdString(data["proxy-name"].get<std::string>() + "@" +
                                           data["test-url"].get<std::string>());
            const Json delay = {
                {"name", data["proxy-name"]}, {"url", data["test-url"]}, {"value", 42}};
            core.replyTo(action, Json(delay.dump()));
        };
        // HK is named twice but expected once, so three names lead to two requests. They are
        // compared in order: HK, then JP for Auto.
        runTask(rig.controller->delays().delayTest(
            {QStringLiteral("HK"), QStringLiteral("Auto"), QStringLiteral("HK")},
            QStringLiteral("http://given.test/")));
        QCOMPARE(sent, expected);
        const QString innerUrl = expected.last().section(QLatin1Char('@'), 1);
        QCOMPARE(rig.app.delayDataSource()->value().at(innerUrl).at(QStringLiteral("JP")),
                 std::optional<int>(42));
        // The card of the group reads the result stored under the proxy it uses.
        QCOMPARE(rig.controller->queries().getDelay(QStringLiteral("Auto"),
                                                    QStringLiteral("http://given.test/")),
                 std::optional<int>(42));
    }

    // A failed request fails its batch: no later batch, no re-sort, the failure reaches the
    // caller, and the proxy reads as timed out (negative) instead of still being tested (0).
    void delayTestFailure()
    {
        OperationsRig rig;
        ProxiesStyle style;
        // With one proxy per batch, "b" belongs to a second batch, and a second request would show
        // that the run went on after the failure.
        style.concurrencyLimit = 1;
        rig.config.proxiesStyleSetting()->setValue(style);
        rig.config.overrideTestUrl()->setValue(false);
        QStringList tested;
        rig.respond = [&](FakeTransport &core, const Json &action) {
            tested << QStringLiteral("t");
            core.replyTo(action, Json("")); // an empty reply is no delay
        };
        // runTask rethrows what the coroutine threw, which is how the failure becomes visible
        // here.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(rig.controller->delays().delayTest(
                                                         {QStringLiteral("a"), QStringLiteral("b")},
                                                         QStringLiteral("http://t.test/"))));
        QCOMPARE(tested.size(), 1);
        QCOMPARE(rig.app.sortNum()->value(), 0);
        QCOMPARE(rig.app.delayDataSource()
                     ->value()
                     .at(QStringLiteral("http://t.test/"))
                     .at(QStringLiteral("a")),
                 std::optional<int>(-1));
    }

    // What the current profile remembers, and what it leaves alone.
    void selectionStoredInProfile()
    {
        OperationsRig rig(withProfile());
        ProfileSelection &selection = rig.controller->selection();
        QSignalSpy profiles(rig.config.profiles(), &StateCell::valueChanged);
        selection.updateCurrentGroupName(QStringLiteral("Proxy"));
        selection.updateCurrentGroupName(QStringLiteral("Proxy"));
        selection.updateCurrentSelectedMap(QStringLiteral("Proxy"), QStringLiteral("HK"));
        selection.updateCurrentSelectedMap(QStringLiteral("Proxy"), QStringLiteral("HK"));
        // Four calls but two writes: repeating the group name or the pick that is already stored
        // changes nothing.
        QCOMPARE(profiles.count(), 2);
        selection.updateCurrentUnfoldSet({QStringLiteral("Proxy")});
        selection.updateCurrentUnfoldSet({QStringLiteral("Proxy")});
        // The unfold set is written on every call, even when it is equal to the stored one, so two
        // calls add two to the count.
        QCOMPARE(profiles.count(), 4);
        const Profile &stored = rig.state.config().profiles.front();
        QCOMPARE(stored.currentGroupName, std::optional<QString>(QStringLiteral("Proxy")));
        QCOMPARE(stored.unfoldSet, OrderedSet<QString>{QStringLiteral("Proxy")});
        QCOMPARE(rig.controller->queries().getCurrentGroupName(), stored.currentGroupName);

        // Without a current profile nothing is stored.
        rig.config.currentProfileId()->setValue(std::nullopt);
        // The count restarts here. Each of the three calls below passes a value that differs from
        // the stored one, so a write to the profile would show up as a signal.
        profiles.clear();
        selection.updateCurrentSelectedMap(QStringLiteral("Proxy"), QStringLiteral("JP"));
        selection.updateCurrentGroupName(QStringLiteral("Video"));
        selection.updateCurrentUnfoldSet({});
        QCOMPARE(profiles.count(), 0);
    }
};

// Runs the tests under a QCoreApplication, which gives timers and waits an event loop without
// needing a display. The moc output is included after the class because a Q_OBJECT class defined
// in a source file needs it in the same file.
QTEST_GUILESS_MAIN(TestProxyGroups)
#include "tst_proxy_groups.moc"
