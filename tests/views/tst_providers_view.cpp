/*
 * Checks how external providers are described, ordered and shown on their sheet. The description
 * tests call ProvidersModel::description directly with a clock of their own, so they need no
 * world. The other two build a Rig, write provider lists into its cell and read the result back
 * from the model's roles or from the items of the loaded page. Commands travel the other way: a
 * click ends as a string in the Rig's calls. The page is handed no source by the test, so the Rig
 * has to exist before the page is loaded.
 */
#include "l10n/app_localizations.h"
#include "models/traffic_value.h"
#include "standalone_world.h"
#include "support/item_tree.h"
#include "support/screen_harness.h"
#include "views/providers/providers_model.h"

#include <QAbstractItemModelTester>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <limits>

// The modules are static plugins: without these references the linker may drop them, and the
// imports in the QML would fail at run time.
Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ProvidersPlugin)

namespace {
const QString kViewUrl = QStringLiteral("qrc:/qt/qml/Tavrix/Views/Providers/ProvidersView.qml");
constexpr qint64 kMiB = 1024 * 1024;

// The update time lies two hours back, which gives the "2 Hours Ago" of the expected texts. Those
// tests count their clock from updateAt, so the moment at which the entry was made does not
// matter.
ExternalProvider entry(const QString &name, const QString &type, const QString &vehicle,
                       int count = 0, std::optional<SubscriptionInfo> info = std::nullopt)
{
    ExternalProvider provider;
    provider.name = name;
    provider.type = type;
    provider.vehicleType = vehicle;
    provider.count = count;
    provider.subscriptionInfo = info;
    provider.updateAt = QDateTime::currentDateTime().addSecs(-2 * 3600);
    return provider;
}

// A providers source over a standalone world, whose commands record what the sheet asks for.
struct Rig {
    // The world stands first because the references and the source below are initialised from it;
    // being first, it is also destroyed last.
    StandaloneWorld world;
    ValueCell<std::vector<ExternalProvider>> &providers = *world.app.providers();
    QStringList &calls = world.commands.providerCalls;
    ProvidersSource source{world.context};
    Rig() { ProvidersSource::setProcessInstance(&source); }
    // Cleared while the source is still alive, so that the process instance never points at a
    // destroyed member.
    ~Rig() { ProvidersSource::setProcessInstance(nullptr); }
};

} // namespace

class TestProvidersView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The style has to be chosen before any QML that uses Qt Quick Controls is loaded; later
        // calls have no effect.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        AppLocalizations::load(AppLocale{QStringLiteral("en"), {}, std::nullopt});
    }

    void description_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<qint64>("used");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("hasInfo");
        QTest::addColumn<QString>("text");
        // A count of zero leaves the entries part out altogether instead of showing "0 entries".
        QTest::newRow("no info, no entries") << 0 << 0LL << 0LL << false << "2 Hours Ago";
        QTest::newRow("entries") << 12 << 0LL << 0LL << false << "2 Hours Ago  ·  12 entries";
        // Subscription figures that are all zero read like no subscription: the traffic part is
        // left out, not shown as zero of unlimited.
        QTest::newRow("nothing used of no total")
            << 3 << 0LL << 0LL << true << "2 Hours Ago  ·  3 entries";
        // A total of zero means no limit once something is used: 3 * 1048576 bytes give "3.00 MB /
        // Unlimited".
        QTest::newRow("used of no total")
            << 0 << 3 * kMiB << 0LL << true << "3.00 MB / Unlimited  ·  2 Hours Ago";
        // Units step by 1024: 524288 bytes are 512 KB, and 10 * 1024 MiB are 10 GB. The product is
        // computed in 64 bits because kMiB is a qint64.
        QTest::newRow("used of a total") << 5 << kMiB / 2 << 10 * 1024 * kMiB << true
                                         << "512.00 KB / 10.00 GB  ·  2 Hours Ago  ·  5 entries";
        // A negative figure is not scaled to a larger unit; it stays in bytes. Half of the minimum
        // goes to each direction, and the two add up to it again exactly.
        QTest::newRow("the most negative figure")
            << 0 << std::numeric_limits<qint64>::min() << 0LL << true
            << "-9223372036854775808.00 B / Unlimited  ·  2 Hours Ago";
    }
    void description()
    {
        QFETCH(int, count);
        QFETCH(qint64, used);
        QFETCH(qint64, total);
        QFETCH(bool, hasInfo);
        std::optional<SubscriptionInfo> info;
        // The second share is the remainder and not another half, so an odd figure is not short by
        // one: 5 would split into 2 and 3.
        if (hasInfo)
            info =
                SubscriptionInfo{.upload = used / 2, .download = used - used / 2, .total = total};
        const ExternalProvider provider = entry("p", "Proxy", "HTTP", count, info);
        // Five seconds beyond two hours still read as two hours, so the age is rounded down to
        // whole hours.
        QTEST(ProvidersModel::description(provider, provider.updateAt.addSecs(2 * 3600 + 5)),
              "text");
    }

    // A provider's server sends any figures: used traffic past what 64 bits hold is held at
    // the largest figure instead of overflowing.
    void figuresThatDoNotFitAreHeld()
    {
        const qint64 most = std::numeric_limits<qint64>::max();
        const ExternalProvider provider =
            entry("p", "Proxy", "HTTP", 0,
                  SubscriptionInfo{.upload = most, .download = most, .total = 0});
        QCOMPARE(ProvidersModel::description(provider, provider.updateAt.addSecs(2 * 3600 + 5)),
                 TrafficValue(most).show() + QStringLiteral(" / Unlimited  ·  2 Hours Ago"));
    }

    // Proxy providers come first, then rule providers, each in the core's order; rows follow
    // the provider list.
    void rows()
    {
        Rig rig;
        ProvidersModel model;
        // Attached before the source is set, so the model's very first fill is checked for
        // consistent signals too.
        QAbstractItemModelTester tester(&model);
        model.setSource(&rig.source);
        // The kinds are interleaved on purpose: r1, p1, r2, p2 must come out as p1, p2, r1, r2,
        // which shows both the grouping and the kept order within each kind.
        rig.providers.setValue({entry("r1", "Rule", "HTTP"), entry("p1", "Proxy", "File"),
                                entry("r2", "Rule", "File"), entry("p2", "Proxy", "HTTP")});
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row)
            names << model.index(row).data(ProvidersModel::NameRole).toString();
        QCOMPARE(names, (QStringList{"p1", "p2", "r1", "r2"}));
        QCOMPARE(model.index(0).data(ProvidersModel::SectionRole).toString(),
                 QStringLiteral("Proxy Providers"));
        QCOMPARE(model.index(3).data(ProvidersModel::SectionRole).toString(),
                 QStringLiteral("Rule Providers"));
        // Row 0 is p1, read from a file, and row 1 is p2, fetched over HTTP; the vehicle decides,
        // not the kind.
        QVERIFY(!model.index(0).data(ProvidersModel::CanSyncRole).toBool());
        QVERIFY(model.index(1).data(ProvidersModel::CanSyncRole).toBool());
    }

    // The sheet: a section per kind present, the Sync chip only for downloaded providers (a
    // spinner while updating), chips and the sync-all button reach the source.
    void sheet()
    {
        Rig rig;
        std::vector<ExternalProvider> list{entry("web", "Proxy", "HTTP", 4),
                                           entry("local", "Proxy", "File")};
        rig.providers.setValue(list);
        ScreenHarness screen;
        QVERIFY(screen.showFile(kViewUrl, {480, 800}));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("provider_web")));
        QQuickItem *local = screen.find(QStringLiteral("provider_local"));
        QQuickItem *web = screen.find(QStringLiteral("provider_web"));
        QVERIFY(ScreenHarness::findIn(web, QStringLiteral("syncChip"), true));
        QVERIFY(!ScreenHarness::findIn(local, QStringLiteral("syncChip"), true));
        QVERIFY(ScreenHarness::findIn(local, QStringLiteral("uploadChip"), true));
        QStringList headers;
        for (QQuickItem *section : itemsNamed(screen.window()->contentItem(), u"providerSection")) {
            // Hidden section items are passed over, since the rule is about the headers a user
            // sees.
            if (section->isVisible())
                headers << section->property("title").toString();
        }
        QCOMPARE(headers, QStringList{"Proxy Providers"});

        screen.click(QStringLiteral("syncAllButton"));
        // The click takes window coordinates, so a point inside this card's own chip is mapped to
        // the scene first.
        QTest::mouseClick(
            screen.window(), Qt::LeftButton, {},
            ScreenHarness::findIn(web, QStringLiteral("syncChip"))->mapToScene({10, 10}).toPoint());
        QCOMPARE(rig.calls, (QStringList{"refreshAll", "refresh web"}));

        // The whole list is written again with one flag changed. The other provider has no chip at
        // any time, so once the spinner is up no sync chip may be visible.
        list[0].isUpdating = true;
        rig.providers.setValue(list);
        QTRY_VERIFY(screen.findVisible(QStringLiteral("syncSpinner")));
        QVERIFY(!screen.findVisible(QStringLiteral("syncChip")));
        QVERIFY(screen.clean());
    }
};

QTEST_MAIN(TestProvidersView)
#include "tst_providers_view.moc"
