// A profile in the style of the widely shared example configurations (anchors merged into the
// groups, groups that gather proxies by pattern in the core's dialect, from every proxy and
// from providers, an empty group's fallback, a default choice, a hidden group, icons), served
// as the demo panel's subscription: after the login imports and applies it, the proxies screen
// shows the groups a real core gives for it, and a sync of its http provider brings in what
// the last download left at the provider's stored path.

#include "common/base/app_path.h"
#include "support/app_fixture.h"
#include "support/screen_harness.h"
#include "views/proxies/proxy_group_model.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace {

const QString kFixtures = QStringLiteral(TAVRIX_E2E_FIXTURES);

bool copyFixture(const QString &name, const QString &to)
{
    QDir().mkpath(QFileInfo(to).path());
    QFile::remove(to);
    return QFile::copy(QDir(kFixtures).filePath(name), to);
}

QVariant roleOf(const QAbstractItemModel &model, int row, const QByteArray &role)
{
    return model.data(model.index(row, 0), model.roleNames().key(role));
}

// The groups the proxies screen shows, each as "name Type: member, member" in tab order,
// with " now=..." where the chosen card is not the first and " icon=..." where the group has
// an icon.
QStringList shownGroups(QObject *screen)
{
    QStringList out;
    const auto *tabs = screen->property("tabs").value<QAbstractItemModel *>();
    if (!tabs)
        return out;
    for (int row = 0; row < tabs->rowCount(); ++row) {
        const QString name = roleOf(*tabs, row, "name").toString();
        QString line =
            name + QLatin1Char(' ') + roleOf(*tabs, row, "type").toString() + QLatin1Char(':');
        ProxyGroupModel *cards = nullptr;
        QMetaObject::invokeMethod(screen, "groupModel", Q_RETURN_ARG(ProxyGroupModel *, cards),
                                  Q_ARG(QString, name));
        const QAbstractItemModel *members = cards;
        QStringList names;
        QString chosen;
        for (int card = 0; members && card < members->rowCount(); ++card) {
            names << roleOf(*members, card, "name").toString();
            if (roleOf(*members, card, "selected").toBool())
                chosen = names.last();
        }
        line += QLatin1Char(' ') + names.join(QStringLiteral(", "));
        if (!names.isEmpty() && chosen != names.first())
            line += QStringLiteral(" now=") + chosen;
        const QString icon = roleOf(*tabs, row, "icon").toString();
        if (!icon.isEmpty())
            line += QStringLiteral(" icon=") + icon;
        out << line;
    }
    return out;
}

} // namespace

class TestRealWorldProfile : public QObject {
    Q_OBJECT

private slots:
    void groupsShowAsARealCoreGivesThem()
    {
        AppFixture app;
        // The local provider's file sits in the core's home, where the profile's path leads.
        QVERIFY(copyFixture(
            QStringLiteral("real_world_local_provider.yaml"),
            QDir(app.appHome()).filePath(QStringLiteral("providers/tavrix-local.yaml"))));
        app.startPanel({QStringLiteral("--subscription"),
                        QDir(kFixtures).filePath(QStringLiteral("real_world_profile.yaml"))});
        app.start();
        app.logInAsDemo();
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("nodeSelectionCard")), 10000);
        app.click(QStringLiteral("nodeSelectionCard"));
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("proxiesView")), 10000);
        // The page is built in the background: its view model is there once it is complete.
        const auto viewModel = [&app] {
            QQuickItem *page = app.findVisible(QStringLiteral("proxiesView"));
            return page ? page->property("viewModel").value<QObject *>() : nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(viewModel(), 10000);
        QObject *screen = viewModel();

        // The hidden group is left out; the http provider has no download yet, so nothing
        // matches the KR group's patterns and it holds its fallback.
        const QStringList before{
            QStringLiteral("Proxy Selector: Auto, HK, US, DIRECT now=HK "
                           "icon=https://icons.tavrix.test/proxy.png"),
            QStringLiteral("Auto URLTest: HK 01, HK 02, US 01, 🇭🇰 香港 03, L · US 02, L · SG-01"),
            QStringLiteral("HK URLTest: HK 01, HK 02, 🇭🇰 香港 03"),
            QStringLiteral("US Fallback: L · US 02, L · SG-01"),
            QStringLiteral("Local Selector: L · US 02"),
            QStringLiteral("KR Selector: REJECT"),
            QStringLiteral("Final Selector: Proxy, DIRECT"),
        };
        QTRY_COMPARE_WITH_TIMEOUT(shownGroups(screen), before, 10000);
        // What the user sees: the tabs, the cards of a group gathered from a provider and
        // those of a group gathered by a look-around pattern.
        for (const QString &group : {QStringLiteral("Proxy"), QStringLiteral("Final")})
            QTRY_VERIFY(app.findVisible(QStringLiteral("tab_") + group));
        QVERIFY(!app.find(QStringLiteral("tab_Streaming")));
        app.click(QStringLiteral("tab_Local"));
        QTRY_COMPARE(app.textsIn(QStringLiteral("page_Local"), QStringLiteral("proxyName")),
                     QStringList{QStringLiteral("L · US 02")});
        app.click(QStringLiteral("tab_HK"));
        QTRY_COMPARE(app.textsIn(QStringLiteral("page_HK"), QStringLiteral("proxyName")),
                     (QStringList{QStringLiteral("HK 01"), QStringLiteral("HK 02"),
                                  QStringLiteral("🇭🇰 香港 03")}));

        // The last download of the http provider lies at its stored path; the user syncs it.
        const QString profileId = app.state().config().currentProfileId.value_or(QString());
        QVERIFY(!profileId.isEmpty());
        QVERIFY(copyFixture(QStringLiteral("real_world_remote_provider.yaml"),
                            AppPath::instance().getProvidersFilePath(
                                profileId, QStringLiteral("proxies"),
                                QStringLiteral("http://127.0.0.1:9/sub/remote"))));
        app.click(QStringLiteral("moreButton"));
        QTRY_VERIFY(app.findVisible(QStringLiteral("menuRow1")));
        app.click(QStringLiteral("menuRow1"));
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("provider_remote")), 10000);
        app.click(ScreenHarness::findIn(app.findVisible(QStringLiteral("provider_remote")),
                                        QStringLiteral("syncChip"), true));
        QStringList after = before;
        after[1] = QStringLiteral(
            "Auto URLTest: HK 01, HK 02, US 01, 🇭🇰 香港 03, L · US 02, L · SG-01, SG 02, KR 01");
        after[3] = QStringLiteral("US Fallback: L · US 02, L · SG-01, SG 02");
        after[5] = QStringLiteral("KR Selector: KR 01");
        QTRY_COMPARE_WITH_TIMEOUT(shownGroups(screen), after, 15000);
        QVERIFY(app.clean());
    }
};

QTEST_MAIN(TestRealWorldProfile)
#include "tst_real_world_profile.moc"
