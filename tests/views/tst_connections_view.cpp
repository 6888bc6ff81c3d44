/*
 * Checks how connection and request records reach the screen: row texts, filtering, the change
 * signals of the row model, polling, throttled updates and the two QML pages. The text and row
 * model tests feed records straight in, while the view model tests take them from a fake core that
 * answers after a set delay and counts its fetches. View models are declared after that core, so
 * they are destroyed first, and the core then runs the event loop until its waiting fetches have
 * ended. Tests that depend on pace replace the current timings before they build a model.
 */
#include "cells/cell_operations.h"
#include "common/async/timings.h"
#include "l10n/app_localizations.h"
#include "models/app_state.h"
#include "standalone_world.h"
#include "support/screen_harness.h"
#include "views/connections/connections_view_model.h"
#include "views/connections/requests_view_model.h"
#include "views/connections/tracker_info_filter.h"
#include "views/connections/tracker_info_texts.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <QCoro/QCoroTimer>

#include <stdexcept>

// Static QML plugins have to be imported by name, or the linker may drop them and the imports in
// the QML text of pages() would not resolve.
Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ConnectionsPlugin)

namespace {

// An empty host, IP or process stands for a missing one. The port is fixed at 443, which the
// expected texts below rely on, and the start is the current time, so a test that compares times
// sets its own.
TrackerInfo makeRecord(const QString &id, const QString &network, const QString &host,
                       const QString &ip, QStringList chains, const QString &process = {})
{
    TrackerInfo info;
    info.id = id;
    info.start = QDateTime::currentDateTime();
    info.metadata.network = network;
    info.metadata.host = host;
    info.metadata.destinationIP = ip;
    info.metadata.destinationPort = QStringLiteral("443");
    info.metadata.process = process;
    info.chains = std::move(chains);
    return info;
}

// The rows differ on purpose: 2 has no host, 3 has neither IP nor process, and 1 and 3 share the
// chain "Proxy". Tests address them by id and by position, so a change here moves many expected
// values.
std::vector<TrackerInfo> sample()
{
    return {makeRecord("1", "tcp", "example.com", "93.184.216.34", {"Proxy", "HK 01"}, "curl"),
            makeRecord("2", "udp", "", "8.8.8.8", {"DIRECT"}, "dnsmasq"),
            makeRecord("3", "tcp", "api.tcpdump.org", "", {"Proxy", "JP 02"}, "")};
}

// Ids in the order the model shows them, so a comparison checks the filter and the order together.
QStringList ids(const TrackerInfoListModel &model)
{
    QStringList out;
    for (const auto &row : model.rows())
        out << row->id;
    return out;
}

// A core of the test under a standalone world: answers with `connections` after `delay`,
// counting fetches; closes are recorded in `closed`.
struct FakeCore final : CannedCore {
    // The count and the time are taken before the first suspension, so a caller sees them as soon
    // as the fetch is started. Failed fetches count too.
    QCoro::Task<std::vector<TrackerInfo>> getConnections() override
    {
        ++fetches;
        fetchTimes << clock.elapsed();
        if (fail)
            throw std::runtime_error("core is gone");
        // Lives in the coroutine frame, so it is released on completion and also when a waiting
        // fetch is destroyed. A failing fetch throws above and is never counted as pending.
        const InFlight inFlight(pending);
        QTimer wait;
        wait.setSingleShot(true);
        wait.start(delay);
        // Even a delay of 0 goes through the event loop, so an answer never arrives inside the
        // call that asked for it.
        co_await wait;
        // The list is copied after the wait: a test that edits `connections` during a fetch gets
        // the edited list in that answer.
        co_return std::vector<TrackerInfo>(connections);
    }

    // Must stay ahead of `source` and `requests`: members are initialised in declaration order and
    // both are built from it. It also outlives `source` on destruction.
    StandaloneWorld world{this};
    ConnectionsSource source{world.context};
    // A reference to the app's own cell, so records appended through it are what the requests page
    // reads.
    ValueCell<FixedList<TrackerInfo>> &requests = *world.app.requests();
    std::chrono::milliseconds delay{0};
    bool fail = false;
    int fetches = 0;
    QList<qint64> fetchTimes;
    QElapsedTimer clock;
    // Fetches whose frames still exist; the destructor waits for this to fall to 0, for at most 5
    // s.
    int pending = 0;
    FakeCore()
    {
        connections = sample();
        clock.start();
    }
    // A fetch still waiting when its test ends would resume into a core that is gone.
    ~FakeCore()
    {
        (void)QTest::qWaitFor([this] { return pending == 0; }, 5000);
    }

    // Counts a fetch from its start until its frame ends, by completion or destruction.
    struct InFlight {
        explicit InFlight(int &count)
            : count(count)
        {
            ++count;
        }
        ~InFlight() { --count; }
        // A copy would lower the count a second time for one fetch, and the destructor's wait
        // could end too early.
        InFlight(const InFlight &) = delete;
        InFlight &operator=(const InFlight &) = delete;
        int &count;
    };
};

} // namespace

// Qt Test runs a slot once for each row of the table filled by its `_data` namesake; the rows are
// told apart by their names.
class TestConnectionsView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The style has to be chosen before any QML that imports Qt Quick Controls is loaded.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // The expected labels and ages are English, so the locale is fixed rather than taken from
        // the machine.
        AppLocalizations::load(AppLocale{QStringLiteral("en"), {}, std::nullopt});
    }

    void filters_data()
    {
        QTest::addColumn<QStringList>("keywords");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("nothing") << QStringList{} << "" << QStringList{"1", "2", "3"};
        // Trimmed for the network, host, process and chain; the IP takes the text as typed.
        QTest::newRow("tcp with blanks") << QStringList{} << " TCP " << QStringList{"1", "3"};
        QTest::newRow("ip as typed") << QStringList{} << "8.8.8.8" << QStringList{"2"};
        QTest::newRow("ip with blank") << QStringList{} << " 8.8.8.8" << QStringList{};
        // The chain is searched as one string without separators: "Proxy" and "HK 01" give
        // "ProxyHK 01", which contains "proxyhk" when case is ignored.
        QTest::newRow("joined chain") << QStringList{} << "proxyhk" << QStringList{"1"};
        QTest::newRow("process") << QStringList{} << "DNSMASQ" << QStringList{"2"};
        QTest::newRow("chain chip") << QStringList{"Proxy"} << "" << QStringList{"1", "3"};
        // Unlike the query, a keyword is compared whole and with case, so "proxy" does not find
        // "Proxy".
        QTest::newRow("chip is exact") << QStringList{"proxy"} << "" << QStringList{};
        // Keywords narrow together, and each may match a chain or the process: row 3 has "Proxy"
        // too but no process "curl".
        QTest::newRow("chain and process")
            << QStringList{"Proxy", "curl"} << "" << QStringList{"1"};
        // The chip leaves rows 1 and 3, then the query keeps 3 by its host api.tcpdump.org.
        QTest::newRow("chip and query") << QStringList{"Proxy"} << "tcpdump" << QStringList{"3"};
    }
    void filters()
    {
        QFETCH(QStringList, keywords);
        QFETCH(QString, query);
        QFETCH(QStringList, shown);
        FakeCore core;
        ConnectionsViewModel model;
        model.setSource(&core.source);
        QTRY_COMPARE(core.fetches, 1);
        // The answer must be in before the filter is set, since the comparison at the end does not
        // wait: keywords and query have to take effect within their calls.
        QTRY_COMPARE(model.count(), 3);
        model.setKeywords(keywords);
        model.search(query);
        QCOMPARE(ids(*model.connections()), shown);
    }

    void rowTexts_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("process");
        QTest::addColumn<int>("uid");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("source");
        QTest::newRow("host and ip") << "a.com"
                                     << "1.2.3.4"
                                     << "curl" << 0 << "tcp://a.com/1.2.3.4:443"
                                     << "curl · 1.50KB↑ 2.00MB↓";
        // A uid of 501 is appended to the process in brackets, while the 0 of the row above is
        // left out.
        QTest::newRow("ip only") << ""
                                 << "1.2.3.4"
                                 << "curl" << 501 << "tcp://1.2.3.4:443"
                                 << "curl(501) · 1.50KB↑ 2.00MB↓";
        // Without a process the separator dot goes as well, and the traffic stands alone.
        QTest::newRow("neither") << ""
                                 << ""
                                 << "" << 0 << "tcp://:443"
                                 << "1.50KB↑ 2.00MB↓";
    }
    void rowTexts()
    {
        QFETCH(QString, host);
        QFETCH(QString, ip);
        QFETCH(QString, process);
        QFETCH(int, uid);
        TrackerInfo info = makeRecord("x", "tcp", host, ip, {}, process);
        info.metadata.uid = uid;
        // Units step by 1024: 1536 / 1024 gives 1.50KB, and 2 * 1024 * 1024 gives 2.00MB.
        info.upload = 1536;
        info.download = 2 * 1024 * 1024;
        QTEST(info.desc(), "summary");
        QTEST(TrackerInfoTexts::source(info), "source");
    }

    void ages_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("age");
        QTest::newRow("59 s") << qint64(59) << "Just now";
        // 3660 s is one whole hour, the remainder is dropped, and the unit stays plural for one.
        QTest::newRow("61 min") << qint64(61 * 60) << "1 Hours Ago";
        QTest::newRow("400 days") << qint64(400) * 86400 << "1 Years Ago";
        // 45 days count as one month, just as 400 days count as one year: only the largest unit
        // that fits is shown.
        QTest::newRow("45 days") << qint64(45) * 86400 << "1 Months Ago";
    }
    void ages()
    {
        QFETCH(qint64, secondsAgo);
        // One instant serves both the start and the reference, so a slow run cannot push 59 s over
        // the minute.
        const QDateTime now = QDateTime::currentDateTime();
        QTEST(TrackerInfoTexts::age(now.addSecs(-secondsAgo), now), "age");
    }

    // Rows only under their conditions: no source row without a source IP, even with a port.
    void detailRows()
    {
        TrackerInfo info = makeRecord("x", "tcp", "", "1.2.3.4", {"A"}, "curl");
        info.metadata.uid = 501;
        // A port with no source IP beside it, which must not produce a row.
        info.metadata.sourcePort = QStringLiteral("5000");
        info.rule = QStringLiteral("DomainSuffix");
        info.rulePayload = QStringLiteral("a.com");
        info.metadata.dnsMode = DnsMode::fakeIp;
        // A fixed local time, because the creation row prints it to the second.
        info.start = QDateTime(QDate(2024, 5, 1), QTime(13, 45, 9));
        QStringList labels;
        QStringList values;
        for (const QVariant &row : TrackerInfoTexts::detailRows(info)) {
            labels << row.toMap().value("label").toString();
            values << row.toMap().value("value").toString();
        }
        // Labels and values are compared as parallel lists, so the order of the rows is checked
        // too. The host is empty and gets no row.
        QCOMPARE(labels, (QStringList{"Creation Time", "Progress", "Network Type", "Rule",
                                      "Destination", "Upload", "Download", "DNS Mode"}));
        QCOMPARE(values,
                 (QStringList{"2024-05-01 13:45:09", "curl(501)", "tcp", "DomainSuffix(a.com)",
                              "1.2.3.4:443", "0.00 B", "0.00 B", "fakeIp"}));
    }

    // A new answer tells the views only the roles whose texts changed, neighbouring rows with
    // the same roles in one range; a change that shows nowhere is taken silently.
    void answerTellsWhatChanged_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<QList<int>>("roles");
        using M = TrackerInfoListModel;
        QTest::newRow("traffic") << 0 << QList<int>{M::SourceTextRole};
        // The process is part of the source text, hence two roles. The lists are compared in
        // order, so SourceTextRole has to come first.
        QTest::newRow("process") << 1 << QList<int>{M::SourceTextRole, M::ProcessRole};
        QTest::newRow("host") << 2 << QList<int>{M::SummaryRole};
        QTest::newRow("chains") << 3 << QList<int>{M::ChainsRole};
        QTest::newRow("start") << 4 << QList<int>{M::AgeRole};
        // No role of the list shows the rule, so no signal is expected although the record
        // differs.
        QTest::newRow("rule only") << 5 << QList<int>{};
    }
    void answerTellsWhatChanged()
    {
        QFETCH(int, change);
        QFETCH(QList<int>, roles);
        TrackerInfoListModel model;
        QAbstractItemModelTester tester(&model);
        // Both answers are given with this same time, so ages cannot change merely because time
        // passed between them.
        const QDateTime now = QDateTime::currentDateTime();
        const TrackerInfoFilter all({}, {});
        std::vector<TrackerInfo> records = sample();
        // The model gets its own copy of the vector; the edits below touch only `records`, and the
        // old state stays intact for comparison.
        model.setRecords(std::make_shared<const std::vector<TrackerInfo>>(records), all, now);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // The first two rows change alike, the third stays.
        for (std::size_t i = 0; i < 2; ++i) {
            TrackerInfo &info = records[i];
            switch (change) {
            case 0:
                info.download += 1;
                break;
            case 1:
                info.metadata.process += QStringLiteral("d");
                break;
            case 2:
                info.metadata.host += QStringLiteral(".cn");
                break;
            case 3:
                info.chains << QStringLiteral("US 01");
                break;
            case 4:
                info.start = info.start.addSecs(-30);
                break;
            case 5:
                info.rule = QStringLiteral("Match");
                break;
            }
        }
        model.setRecords(std::make_shared<const std::vector<TrackerInfo>>(records), all, now);
        if (roles.isEmpty()) {
            QCOMPARE(changed.size(), 0);
        } else {
            // One signal for two changed rows: the range runs from row 0 to row 1, and its third
            // argument carries the roles.
            QCOMPARE(changed.size(), 1);
            QCOMPARE(changed[0][0].toModelIndex().row(), 0);
            QCOMPARE(changed[0][1].toModelIndex().row(), 1);
            QCOMPARE(changed[0][2].value<QList<int>>(), roles);
        }
        // Either way the rows hold the new records (the detail view reads them).
        QCOMPARE(*model.rows()[0], records[0]);
    }

    // Rows that swap places are told as removed and inserted, never as a reset.
    void reorderedAnswerKeepsTheModelConsistent()
    {
        TrackerInfoListModel model;
        // Checks the model's signals and indexes against each other while rows move, and fails the
        // test on a mismatch.
        QAbstractItemModelTester tester(&model);
        const TrackerInfoFilter all({}, {});
        std::vector<TrackerInfo> records = sample();
        model.setRecords(std::make_shared<const std::vector<TrackerInfo>>(records), all,
                         QDateTime::currentDateTime());
        // Made after the first fill, so only the reordering is watched.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        std::swap(records[0], records[2]);
        model.setRecords(std::make_shared<const std::vector<TrackerInfo>>(records), all,
                         QDateTime::currentDateTime());
        QCOMPARE(ids(model), (QStringList{"3", "2", "1"}));
        QCOMPARE(resets.size(), 0);
    }

    // The next fetch starts one interval after the previous answer, not at a fixed rate; a
    // close sends at once and refreshes without waiting for the poll.
    void pollFollowsAnswers()
    {
        ScopedTimings timings(Timings::current().scaled(0.1)); // a 100 ms poll
        FakeCore core;
        core.delay = std::chrono::milliseconds(60);
        ConnectionsViewModel model;
        QAbstractItemModelTester tester(model.connections());
        model.setSource(&core.source);
        QTRY_COMPARE(core.fetches, 3);
        const qint64 interval = Timings::current().updateLoop.count();
        // From start to start, a poll that waits for the answer takes 100 + 60 = 160 ms, and 5 ms
        // are allowed for timer inaccuracy. A fixed rate would give about 100 ms and fail.
        QVERIFY2(core.fetchTimes[2] - core.fetchTimes[1] >= interval + 60 - 5,
                 qPrintable(QString::number(core.fetchTimes[2] - core.fetchTimes[1])));

        QSignalSpy resets(model.connections(), &QAbstractItemModel::modelReset);
        QSignalSpy removed(model.connections(), &QAbstractItemModel::rowsRemoved);
        // Record 2 leaves the core's list before the close, so whichever answer comes next already
        // lacks it.
        core.connections.erase(core.connections.begin() + 1);
        const int before = core.fetches;
        model.closeConnection(QStringLiteral("2"));
        QCOMPARE(core.closed, QStringList{"2"});
        // No event loop runs between reading `before` and this line, so the extra fetch can only
        // come from closeConnection itself.
        QCOMPARE(core.fetches, before + 1);
        QTRY_COMPARE(ids(*model.connections()), (QStringList{"1", "3"}));
        // Exactly one removal and no reset: rows 1 and 3 stay in place, and a view keeps its state
        // for them.
        QCOMPARE(removed.size(), 1);
        QCOMPARE(resets.size(), 0);

        core.connections.clear();
        model.closeAll();
        QCOMPARE(core.closed.last(), QStringLiteral("*"));
        QTRY_COMPARE(model.count(), 0);
    }

    // A page closed while its fetch waits fetches nothing more and fails nothing.
    void closingStopsThePoll()
    {
        ScopedTimings timings(Timings::current().scaled(0.1));
        FakeCore core;
        core.delay = std::chrono::milliseconds(50);
        auto model = std::make_unique<ConnectionsViewModel>();
        model->setSource(&core.source);
        // The fetch is counted at its start, so the model is destroyed during the 50 ms wait.
        QTRY_COMPARE(core.fetches, 1);
        model.reset();
        // Long enough for the waiting answer and for at least one more 100 ms interval, in which a
        // surviving poll would fetch again.
        QTest::qWait(300);
        QCOMPARE(core.fetches, 1);
    }

    // A core that fails to answer shows no connections, and the poll goes on.
    void failedFetchKeepsPolling()
    {
        ScopedTimings timings(Timings::current().scaled(0.1));
        FakeCore core;
        ConnectionsViewModel model;
        model.setSource(&core.source);
        // The list is filled first, so the later 0 is the result of the failure and not the
        // initial state.
        QTRY_COMPARE(model.count(), 3);
        core.fail = true;
        QTRY_COMPARE(model.count(), 0);
        const int failed = core.fetches;
        // Two further fetches show that the loop outlives repeated failures, not just the first.
        QTRY_VERIFY(core.fetches >= failed + 2);
        core.fail = false;
        QTRY_COMPARE(model.count(), 3);
    }

    // Twenty records pushed one event after another, within one throttle window (long past
    // what the pushes take), reach the requests page as one update; a chip set meanwhile
    // stays; clearing empties it with the smaller bound.
    void requestsBurstIsOneUpdate()
    {
        // In force before the model is built. The window is one second so that the 21 pushes fit
        // inside it.
        ScopedTimings timings([] {
            Timings t = Timings::current();
            t.listRefresh = std::chrono::seconds(1);
            return t;
        }());
        FakeCore core;
        RequestsViewModel model;
        QAbstractItemModelTester tester(model.requests());
        model.setSource(&core.source);
        model.setKeywords({QStringLiteral("Proxy")});
        // Created after the keywords are set, so the chip's own change is not counted.
        QSignalSpy changes(&model, &RequestsViewModel::shownChanged);
        for (int i = 0; i < 20; ++i) {
            CellOperations::append(core.requests,
                                   makeRecord(QString::number(i), "tcp", "a.com", "", {"Proxy"}));
            // Gives an unthrottled model the chance to update after each push, which the count of
            // 0 below would reveal.
            QCoreApplication::processEvents();
        }
        // Hidden by the chip: 21 records are stored but 20 are shown, which proves that the
        // keyword survived the burst.
        CellOperations::append(core.requests, makeRecord("d", "tcp", "b.com", "", {"DIRECT"}));
        QCOMPARE(changes.size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 1, 20000);
        // One more full window plus 50 ms, to catch a second, late update.
        QTest::qWait(Timings::current().listRefresh.count() + 50);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(model.count(), 20);

        model.clearRequests();
        // The bound changes within the call, whereas the shown list follows later and is waited
        // for.
        QCOMPARE(core.requests.value().maxLength(), AppState::profileChangeBound);
        QTRY_COMPARE_WITH_TIMEOUT(model.count(), 0, 20000);
    }

    // Both pages load without a QML warning; a chain chip tapped twice adds one keyword, which
    // narrows the list; a row opens its details; the close button closes its connection.
    void pages()
    {
        FakeCore core;
        // Two records with no chain in common, so either chip narrows the requests page from 2 to
        // 1. The connections page gets its three from the fake core.
        CellOperations::append(core.requests, sample()[0]);
        CellOperations::append(core.requests, sample()[1]);
        // The pages build their models inside QML, where no test can call setSource, so the source
        // is offered process-wide.
        ConnectionsSource::setProcessInstance(&core.source);
        for (const char *page : {"ConnectionsView", "RequestsView"}) {
            ScreenHarness screen;
            QVERIFY(screen.showText(QStringLiteral(R"(
                import QtQuick
                import Tavrix.Widgets
                import Tavrix.Views.Connections
                Item {
                    %1 { objectName: "page"; anchors.fill: parent }
                    OverlayHost {}
                })")
                                        .arg(QLatin1String(page))
                                        .toUtf8(),
                                    {1280, 800}));
            QQuickItem *root = screen.find(QStringLiteral("page"));
            QTRY_VERIFY(root->property("model").value<QObject *>()->property("count").toInt() >= 2);
            QTRY_VERIFY(screen.findVisible(QStringLiteral("chainChip")));
            const int shownBefore =
                root->property("model").value<QObject *>()->property("count").toInt();
            screen.click(QStringLiteral("chainChip"));
            // The second tap must neither add the keyword again nor take it away.
            screen.click(QStringLiteral("chainChip"));
            QTRY_COMPARE(root->property("scaffoldState")
                             .value<QObject *>()
                             ->property("keywords")
                             .toStringList()
                             .size(),
                         1);
            QTRY_VERIFY(root->property("model").value<QObject *>()->property("count").toInt() <
                        shownBefore);
            screen.click(QStringLiteral("summary"));
            QTRY_VERIFY(screen.findVisible(QStringLiteral("detailValue")));
            // The details have to be gone before the next step, or they could cover the close
            // button.
            screen.key(Qt::Key_Escape);
            QTRY_VERIFY(!screen.findVisible(QStringLiteral("detailValue")));
            if (QLatin1String(page) == QLatin1String("ConnectionsView")) {
                screen.click(QStringLiteral("closeConnectionButton"));
                QTRY_VERIFY(!core.closed.isEmpty());
            }
            // Checked last for each page, so that it covers the clicks as well as the loading.
            QVERIFY(screen.clean());
        }
        // The source is a member of the local `core`, so the process-wide pointer is cleared
        // before that goes out of scope.
        ConnectionsSource::setProcessInstance(nullptr);
    }
};

// The moc output is included below because the Q_OBJECT class is declared in a source file and not
// in a header.
QTEST_MAIN(TestConnectionsView)
#include "tst_connections_view.moc"
