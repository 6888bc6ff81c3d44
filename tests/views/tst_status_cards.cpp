/*
 * Tests the models behind the dashboard's status cards, first singly and then together in the real
 * dashboard page. Most tests build a Rig, whose core answers from plain fields: a test changes a
 * field and then waits with a QTRY macro until the model follows. A model gets its context first,
 * which carries the readings its dashboard already has, and then its source, which starts the
 * polling. A model given a context and no source can therefore show nothing but shared readings,
 * and several tests use this as proof. The FCM and panel address rules are checked as static
 * functions over rows of data.
 */
#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "cells/view_state.h"
#include "common/async/timings.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_resolver.h"
#include "manager/dashboard_refresh_manager.h"
#include "standalone_dashboard.h"
#include "standalone_world.h"
#include "state/state.h"
#include "support/screen_harness.h"
#include "views/dashboard/connections_count_model.h"
#include "views/dashboard/dashboard_context.h"
#include "views/dashboard/fcm_status_model.h"
#include "views/dashboard/intranet_ip_model.h"
#include "views/dashboard/memory_info_model.h"
#include "views/dashboard/status_source.h"

#include <QQuickStyle>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>
#include <optional>

// The macro refers to a static plugin's class, so the linker keeps it and the QML import of that
// module can be resolved at run time.
Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ConnectionsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ProvidersPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_DashboardPlugin)

using namespace std::chrono_literals;
using W = DashboardWidget;

namespace {
// Fills in just host, port and start. connectionsCount passes {} as the start, an invalid time,
// because it looks at the number of rows alone.
TrackerInfo connection(const QString &host, const QString &port, const QDateTime &start)
{
    TrackerInfo info;
    info.metadata.host = host;
    info.metadata.destinationPort = port;
    info.start = start;
    return info;
}

// The dashboard's context and the status cards' source over a standalone world whose core is
// this: `memory` and `connections` answer the polls; memory polls are counted.
struct Rig final : CannedCore {
    // The count goes up as soon as the body starts, so memoryReadings can check right after
    // setSource(), without waiting, that a poll began.
    QCoro::Task<qint64> getMemory() override
    {
        ++memoryPolls;
        co_return memory;
    }

    // The world takes this object as its core, and the references, the dashboard and the source
    // below are built from the world. It must stay declared before them: members are built in this
    // order and destroyed in reverse.
    StandaloneWorld world{this};
    GlobalState &state = world.state;
    AppStateCells &app = world.app;
    ConfigCells &config = world.config;
    ViewState &view = world.view;
    StandaloneDashboard dashboard{world.context};
    DashboardContext &context = dashboard.context;
    DashboardRefreshManager &refresh = dashboard.refresh;
    int memoryPolls = 0;
    StatusSource source{world.context};

    // The destructor body runs before the members are destroyed, so the process instance never
    // points to a dead source. With two Rigs alive the later one's source is registered, and the
    // first to go clears it; tests with two Rigs hand a model its source directly or give it none.
    Rig() { StatusSource::setProcessInstance(&source); }
    ~Rig() { StatusSource::setProcessInstance(nullptr); }
    // Copies the whole settings value and replaces one field, so the other settings keep their
    // values.
    void setCards(std::vector<W> cards)
    {
        AppSettingProps settings = config.appSetting()->value();
        settings.dashboardWidgets = std::move(cards);
        config.appSetting()->setValue(settings);
    }
};
} // namespace

class TestStatusCards : public QObject {
    Q_OBJECT

    std::optional<ScopedTimings> m_timings;

private slots:
    void initTestCase()
    {
        // The style has to be chosen before any QML that imports Qt Quick Controls is loaded.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // The tests compare English texts such as "No Network", whatever the machine's own
        // language.
        AppLocalizations::load(*LocaleResolver::localeForString(QStringLiteral("en")));
        // A wait of two seconds becomes 100 ms at this scale. The first-poll wait is set after the
        // scaling and stays at 200 ms, long enough for memoryReadings to see that no poll has
        // happened yet.
        Timings fast = Timings{}.scaled(0.05);
        fast.statusFirstPoll = 200ms;
        m_timings.emplace(fast);
    }

    // The very first card asks at once; a reading below one byte keeps the old value; a new
    // card shows its dashboard's last reading at once and asks again only after the
    // first-poll wait.
    void memoryReadings()
    {
        Rig rig;
        rig.memory = 3 * 1024 * 1024;
        auto first = std::make_unique<MemoryInfoModel>();
        first->setContext(&rig.context);
        first->setSource(&rig.source);
        // A plain compare: the poll must have begun inside setSource(), as this dashboard has no
        // reading yet.
        QCOMPARE(rig.memoryPolls, 1);
        QTRY_COMPARE(first->value(), QStringLiteral("3.00"));
        QCOMPARE(first->unit(), QStringLiteral("MB"));

        rig.memory = 0;
        first->poll();
        // Waits for the poll's end, not for a value. The value is meant to stay, so a compare made
        // too early would pass without testing anything.
        QTRY_VERIFY(!first->busy());
        QCOMPARE(first->value(), QStringLiteral("3.00"));
        // With the first card gone, the next one can take its value from the context alone, and no
        // other card adds to the poll count.
        first.reset();

        MemoryInfoModel again;
        const int polls = rig.memoryPolls;
        again.setContext(&rig.context);
        QCOMPARE(again.value(), QStringLiteral("3.00"));
        again.setSource(&rig.source);
        // No poll straight after setSource(), then one more once the 200 ms have passed.
        QCOMPARE(rig.memoryPolls, polls);
        QTRY_COMPARE(rig.memoryPolls, polls + 1);
    }

    // A dashboard shows "0.00" and "B" before its first reading, whatever another one read.
    void memoryBeforeReading()
    {
        Rig other;
        // Puts the reading into the other dashboard directly. The model below has no source, so no
        // poll can change what it shows.
        other.context.setLastMemoryReading(TrafficValue(3 * 1024 * 1024));
        Rig rig;
        MemoryInfoModel model;
        model.setContext(&rig.context);
        QCOMPARE(model.value() + " " + model.unit(), QStringLiteral("0.00 B"));
    }

    // The two-second ticks poll the count; a tick while a poll runs is skipped.
    void connectionsCount()
    {
        Rig rig;
        ConnectionsCountModel model;
        model.setContext(&rig.context);
        model.setSource(&rig.source);
        rig.connections = {connection("a", "443", {}), connection("b", "80", {})};
        QTRY_COMPARE(model.count(), 2);
        // Emptied before the ticks start, so a count of 0 can come only from a poll made after
        // this line.
        rig.connections.clear();
        rig.refresh.start();
        QTRY_COMPARE(model.count(), 0);
        rig.refresh.stop();
    }

    void fcmStatus_data()
    {
        // The test takes its own, slightly later time, so ages grow by a moment. Minutes are
        // rounded down: 125 s gives 2, with 55 s to spare before 3.
        const QDateTime now = QDateTime::currentDateTime();
        QTest::addColumn<std::vector<TrackerInfo>>("connections");
        QTest::addColumn<bool>("active");
        QTest::addColumn<qint64>("minutes");
        QTest::newRow("none") << std::vector<TrackerInfo>{} << false << qint64(0);
        QTest::newRow("upper-case host on 5228")
            << std::vector{connection("MTALK.GOOGLE.COM", "5228", now.addSecs(-125))} << true
            << qint64(2);
        // This row and the next break one condition each: the right host on a wrong port, then a
        // port that would do on a wrong host. Both are ten minutes old, so age alone makes nothing
        // active.
        QTest::newRow("port 443") << std::vector{connection("mtalk.google.com", "443",
                                                            now.addSecs(-600))}
                                  << false << qint64(0);
        QTest::newRow("other host")
            << std::vector{connection("example.com", "5229", now.addSecs(-600))} << false
            << qint64(0);
        // The older connection stands second, so taking the first match would give 5 instead of
        // 30. Its host also shows that a prefixed name counts.
        QTest::newRow("oldest of two")
            << std::vector{connection("mtalk.google.com", "5230", now.addSecs(-5 * 60)),
                           connection("alt1-mtalk.google.com", "5228", now.addSecs(-30 * 60))}
            << true << qint64(30);
    }
    void fcmStatus()
    {
        QFETCH(std::vector<TrackerInfo>, connections);
        QFETCH(bool, active);
        QFETCH(qint64, minutes);
        const FcmStatusModel::Status status =
            FcmStatusModel::statusOf(connections, QDateTime::currentDateTime());
        QCOMPARE(status.isActive, active);
        // An inactive status may carry no minutes; it is compared as 0, and isActive tells the two
        // cases apart.
        QCOMPARE(status.minutes.value_or(0), minutes);
    }

    // A poll's status shows on every card of its dashboard, and at once on a card made later;
    // another dashboard keeps its own.
    void fcmStatusShared()
    {
        Rig rig;
        rig.connections = {
            connection("mtalk.google.com", "5228", QDateTime::currentDateTime().addSecs(-3 * 60))};
        FcmStatusModel polling;
        polling.setContext(&rig.context);
        // This card gets no source, so its text can come only through the context it shares with
        // the polling card.
        FcmStatusModel watching;
        watching.setContext(&rig.context);
        polling.setSource(&rig.source);
        QTRY_COMPARE(watching.text(), QStringLiteral("3"));

        FcmStatusModel later;
        later.setContext(&rig.context);
        QCOMPARE(later.text(), QStringLiteral("3"));
        Rig other;
        FcmStatusModel elsewhere;
        elsewhere.setContext(&other.context);
        QVERIFY(!elsewhere.active());
    }

    void onlinePanelUrl_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("url");
        // The secret is set here too, which shows that a closed controller keeps it out of the
        // address.
        QTest::newRow("closed") << false << "s3cret"
                                << "http://127.0.0.1:9090/ui/";
        QTest::newRow("open, no secret") << true << ""
                                         << "http://127.0.0.1:9090/ui/";
        QTest::newRow("open with secret")
            << true << "s3cret"
            << "http://127.0.0.1:9090/ui/#/setup?hostname=127.0.0.1&port=9090&secret=s3cret";
        // Unescaped, "&port=1" would read as a second port parameter. The space becomes %20, &
        // %26, = %3D, # %23 and % %25.
        QTest::newRow("secret with delimiters")
            << true << "a b&port=1#x%"
            << "http://127.0.0.1:9090/ui/"
               "#/setup?hostname=127.0.0.1&port=9090&secret=a%20b%26port%3D1%23x%25";
    }
    void onlinePanelUrl()
    {
        QFETCH(bool, open);
        QFETCH(QString, secret);
        ClashConfig config;
        config.externalController =
            open ? ExternalControllerStatus::open : ExternalControllerStatus::close;
        config.secret = secret;
        // The default form of toString() decodes some escapes, so the fully encoded form is needed
        // to compare them.
        QTEST(StatusSource::onlinePanelUrl(config).toString(QUrl::FullyEncoded), "url");
    }

    // Absent address: loading; empty: "No Network"; else the address.
    void intranetText()
    {
        Rig rig;
        IntranetIpModel model;
        model.setContext(&rig.context);
        // The model follows the cell at once, so no wait is needed. An absent value and an empty
        // string are different states here.
        rig.app.localIp()->setValue(std::nullopt);
        QVERIFY(model.loading());
        rig.app.localIp()->setValue(QString());
        QCOMPARE(model.text(), QStringLiteral("No Network"));
        rig.app.localIp()->setValue(QStringLiteral("192.168.1.20"));
        QCOMPARE(model.text(), QStringLiteral("192.168.1.20"));
    }

    // The six cards on the dashboard: their values, the click of the online panel, the
    // garbage collection behind a long press only, all without a warning.
    void cardsOnDashboard()
    {
        Rig rig;
        // 2048 bytes are shown as "2.00", in units of 1024.
        rig.memory = 2048;
        rig.app.localIp()->setValue(QStringLiteral("10.0.0.7"));
        rig.setCards({W::memoryInfo, W::connectionsCount, W::fcmStatus, W::intranetIp,
                      W::onlinePanel, W::providersInfo});
        ScreenHarness screen;
        QVERIFY(screen.showFile(
            QStringLiteral("qrc:/qt/qml/Tavrix/Views/Dashboard/DashboardView.qml"), {1280, 800}));
        for (const char *name : {"memoryInfoCard", "connectionsCountCard", "fcmStatusCard",
                                 "intranetIpCard", "onlinePanelCard", "providersInfoCard"})
            QVERIFY2(screen.findVisible(QString::fromLatin1(name)), name);
        // Memory arrives by a poll and has to be waited for; the address was set before the page
        // loaded. The core has no matching connection, so the FCM card reads "No Status".
        QTRY_COMPARE(screen.find(QStringLiteral("memoryValue"))->property("text").toString(),
                     QStringLiteral("2.00"));
        QCOMPARE(screen.find(QStringLiteral("intranetText"))->property("text").toString(),
                 QStringLiteral("10.0.0.7"));
        QCOMPARE(screen.find(QStringLiteral("fcmText"))->property("text").toString(),
                 QStringLiteral("No Status"));

        // The world's desktop records the address it was asked to open. It is the plain one,
        // without the setup part of the "open with secret" row.
        screen.click(QStringLiteral("onlinePanelCard"));
        QCOMPARE(rig.world.desktop.opened,
                 QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:9090/ui/"))});
        screen.click(QStringLiteral("memoryInfoCard"));
        QVERIFY(!screen.findVisible(QStringLiteral("messageText")));
        // Checked last, so that warnings from the clicks count as well as those from loading.
        QVERIFY(screen.clean());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so moc's output is included below it.
QTEST_MAIN(TestStatusCards)
#include "tst_status_cards.moc"
