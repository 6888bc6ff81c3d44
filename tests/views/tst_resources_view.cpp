/*
 * Tests a model and QML page that list four geo data files: how a file and its address are judged,
 * single and joint downloads, and the dialog for editing an address. Tests that need a source
 * build a Rig, whose core answers each download after a short timer; the model gets the rig's
 * source through setSource, the page through the process instance. Results are read back from the
 * stored patch, the recorded downloads and the collected dialog and failure texts. Downloads
 * finish only while the event loop runs, so their outcome is awaited with the QTRY macros.
 */
#include "l10n/app_localizations.h"
#include "standalone_world.h"
#include "support/screen_harness.h"
#include "support/shown_messages.h"
#include "views/resources/geo_items_model.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <QCoro/QCoroTimer>

#include <stdexcept>

// Statically linked QML modules have to be referenced like this, or the imports in the page's QML
// text would not be found.
Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ResourcesPlugin)

namespace {

void writeFile(const QString &path, qsizetype size, const QDateTime &modified)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
    // Flushed before the time is set: bytes still buffered would be written afterwards and move
    // the modification time to the present.
    file.flush();
    file.setFileTime(modified, QFileDevice::FileModificationTime);
}

// A core of the test: each download is recorded and answered with `geoReply` after a moment,
// or fails when `raise` is set.
struct SlowCore : CannedCore {
    QCoro::Task<QString> updateGeoData(UpdateGeoDataParams params) override
    {
        // Recorded before the first suspension, so a download counts as soon as it is started, not
        // when it is answered.
        geoDownloads << params;
        QTimer wait;
        wait.setSingleShot(true);
        wait.start(20);
        co_await wait;
        // `raise` and `geoReply` are read after the wait, so the values at the moment of answering
        // decide the outcome.
        if (raise)
            throw std::runtime_error("core is gone");
        QString answer = geoReply;
        co_return answer;
    }
    bool raise = false;
};

// A page source over a standalone world with a folder and a core of the test; failures of
// the user operation are collected by the world's commands, message dialogs as
// "title: message".
struct Rig {
    // Runs after the member initialisers, so the world and the source are already built when the
    // core learns its folder.
    Rig() { core.home = home.path(); }

    QTemporaryDir home;
    SlowCore core;
    // Members are built in the order declared and destroyed in reverse: the world needs the core,
    // the references and the source need the world. Keep the source last and the folder first.
    StandaloneWorld world{&core};
    ValueCell<ClashConfig> &patch = *world.config.patchClashConfig();
    QString &reply = core.geoReply;
    bool &raise = core.raise;
    QList<UpdateGeoDataParams> &downloads = core.geoDownloads;
    ShownMessages dialogs{world.state};
    QStringList &messages = dialogs.texts;
    QStringList &failures = world.commands.failures;
    ResourcesSource source{world.context};
};

} // namespace

// Qt Test runs each slot once per row of the `_data` slot of the same name, and initTestCase once
// before them all.
class TestResourcesView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The style has to be chosen before any QML that imports Qt Quick Controls is loaded.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        AppLocalizations::load(AppLocale{QStringLiteral("en"), {}, std::nullopt});
    }

    void fileLine_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("line");
        QTest::newRow("59 s") << qint64(59) << "1.50 KB  ·  Just now";
        // 9000 s is 2.5 hours and is shown as 2: ages are cut down, not rounded. The size counts
        // in 1024s, so 1536 bytes give 1.50 KB.
        QTest::newRow("2.5 h") << qint64(9000) << "1.50 KB  ·  2 Hours Ago";
        QTest::newRow("400 days") << qint64(400) * 86400 << "1.50 KB  ·  1 Years Ago";
    }
    void fileLine()
    {
        QFETCH(qint64, secondsAgo);
        QTemporaryDir dir;
        // One `now` serves both the file's time and the description, so the 59 s row cannot drift
        // past a minute on a slow run.
        const QDateTime now = QDateTime::currentDateTime();
        const QString path = dir.filePath(QStringLiteral("GeoIP.dat"));
        writeFile(path, 1536, now.addSecs(-secondsAgo));
        QTEST(GeoItemsModel::fileDesc(path, now), "line");
        QCOMPARE(GeoItemsModel::fileDesc(dir.filePath(QStringLiteral("missing")), now), QString());
    }

    void urls_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << "https://example.com/geoip.dat" << true;
        QTest::newRow("ftp") << "ftp://mirror/geoip.dat" << true;
        QTest::newRow("no scheme") << "example.com/geoip.dat" << false;
        // The scheme is compared with its case, so an address that differs only in capitals is
        // refused.
        QTest::newRow("capitals") << "HTTPS://example.com/geoip.dat" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
    }
    void urls()
    {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        Rig rig;
        GeoItemsModel model;
        model.setSource(&rig.source);
        // Row 2 is MMDB, which is why the stored field is `mmdb` and the refusal is titled "MMDB".
        model.submitUrl(2, url);
        QCOMPARE(rig.patch.value().geoXUrl.mmdb == url, accepted);
        QCOMPARE(rig.messages, accepted ? QStringList{} : QStringList{"MMDB: Invalid url"});
    }

    // The rows in their order; a missing file has no file line; only the changed address's
    // row is told; the same address stores nothing.
    void rowsAndAddresses()
    {
        Rig rig;
        writeFile(rig.home.filePath(QStringLiteral("GeoSite.dat")), 2048,
                  QDateTime::currentDateTime());
        GeoItemsModel model;
        // Attached before the source is set, so the change that fills the rows is checked too.
        QAbstractItemModelTester tester(&model);
        model.setSource(&rig.source);
        QStringList labels;
        for (int row = 0; row < 4; ++row)
            labels << model.index(row).data(GeoItemsModel::LabelRole).toString();
        QCOMPARE(labels, (QStringList{"GeoIp", "GeoSite", "MMDB", "ASN"}));
        QCOMPARE(model.index(0).data(GeoItemsModel::FileDescRole).toString(), QString());
        QCOMPARE(model.index(1).data(GeoItemsModel::FileDescRole).toString(),
                 QStringLiteral("2.00 KB  ·  Just now"));

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // A fresh world holds the default addresses, so submitting the default is submitting the
        // same address.
        model.submitUrl(3, GeoXUrl{}.asn);
        QCOMPARE(changed.size(), 0);
        model.submitUrl(3, QStringLiteral("https://mirror/asn.mmdb"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].toModelIndex().row(), 3);
        QCOMPARE(rig.patch.value().geoXUrl.asn, QStringLiteral("https://mirror/asn.mmdb"));
        QCOMPARE(rig.patch.value().geoXUrl.geoip, GeoXUrl{}.geoip);
    }

    // One download: the core's error text is the failure; the spinner ends either way and
    // the file is read again.
    void syncOne()
    {
        Rig rig;
        GeoItemsModel model;
        model.setSource(&rig.source);
        rig.reply = QStringLiteral("download failed: 404");
        model.sync(1);
        QVERIFY(model.index(1).data(GeoItemsModel::BusyRole).toBool());
        // A single download marks its row only; the model's own busy state belongs to syncAll.
        QVERIFY(!model.busy());
        // The folder was empty when the source was set. Written while the core is still waiting,
        // this file can show in the row only if it is read again after the failed download.
        writeFile(rig.home.filePath(QStringLiteral("GeoSite.dat")), 10,
                  QDateTime::currentDateTime());
        QTRY_VERIFY(!model.index(1).data(GeoItemsModel::BusyRole).toBool());
        QCOMPARE(rig.failures, QStringList{"download failed: 404"});
        QCOMPARE(rig.downloads.size(), 1);
        QCOMPARE(rig.downloads[0].geoType, QStringLiteral("GeoSite"));
        QCOMPARE(rig.downloads[0].geoName, QStringLiteral("GeoSite.dat"));
        QVERIFY(!model.index(1).data(GeoItemsModel::FileDescRole).toString().isEmpty());
    }

    // All four at once: reply texts are not examined, a raised failure shows "Sync Failed";
    // a second press while busy does nothing; rows are not marked busy.
    void syncAll()
    {
        Rig rig;
        GeoItemsModel model;
        model.setSource(&rig.source);
        rig.reply = QStringLiteral("no such file");
        model.syncAll();
        model.syncAll();
        QVERIFY(model.busy());
        QVERIFY(!model.index(0).data(GeoItemsModel::BusyRole).toBool());
        QTRY_VERIFY(!model.busy());
        // Four and not eight: the second call found the model busy.
        QCOMPARE(rig.downloads.size(), 4);
        QVERIFY(rig.messages.isEmpty());

        rig.raise = true;
        model.syncAll();
        QTRY_VERIFY(!model.busy());
        // The core raises for every download it is given, yet one dialog is expected.
        QCOMPARE(rig.messages, QStringList{"Sync Failed: core is gone"});
    }

    // The page loads without a QML warning; Edit opens the address dialog with Reset only
    // when the address is not the default; Submit stores the typed address.
    void page()
    {
        Rig rig;
        ClashConfig patch = rig.patch.value();
        // Differs from the default, so the dialog has a reason to offer Reset.
        patch.geoXUrl.geoip = QStringLiteral("https://mirror/geoip.dat");
        rig.patch.setValue(patch);
        // Set before the page is loaded, since the QML text hands it no source.
        ResourcesSource::setProcessInstance(&rig.source);
        ScreenHarness screen;
        QVERIFY(screen.showText(R"(
            import QtQuick
            import Tavrix.Widgets
            import Tavrix.Views.Resources
            Item {
                ResourcesView { objectName: "page"; anchors.fill: parent }
                OverlayHost {}
            })",
                                {480, 800}));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("editChip")));
        screen.click(QStringLiteral("editChip"));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("urlField")));
        QVERIFY(screen.findVisible(QStringLiteral("resetButton")));
        QQuickItem *field = screen.find(QStringLiteral("urlField"));
        field->setProperty("text", QStringLiteral("https://other/geoip.dat"));
        screen.click(QStringLiteral("submitButton"));
        QTRY_COMPARE(rig.patch.value().geoXUrl.geoip, QStringLiteral("https://other/geoip.dat"));
        QTRY_VERIFY(!screen.findVisible(QStringLiteral("urlField")));

        screen.click(QStringLiteral("syncChip"));
        QTRY_COMPARE(rig.downloads.size(), 1);
        screen.click(QStringLiteral("syncAllButton"));
        // One from the row's chip plus four from the joint download.
        QTRY_COMPARE(rig.downloads.size(), 5);
        QVERIFY(screen.clean());
        // The source lives in this function's rig, so the process must not keep pointing to it.
        ResourcesSource::setProcessInstance(nullptr);
    }
};

// The class is declared in a .cpp file, so its moc output has to be included below.
QTEST_MAIN(TestResourcesView)
#include "tst_resources_view.moc"
