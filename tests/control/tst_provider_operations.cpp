/*
 * Checks how external providers are refreshed, side-loaded and confined to their folders in the
 * core's home. ProviderCore plays the core: attached to a rig, it answers, refuses, holds back or
 * fails each request, and afterwards reports the providers with a recognisable count. Tests fill
 * the provider cell, run an operation and compare the cell, the requests sent, and the dialogs or
 * notices shown. The path rules are tested apart from the rig, on a temporary directory with a
 * home, an outside folder and links between them.
 */
#include "common/async/timings.h"
#include "common/desktop/app_navigator.h"
#include "controller/provider_operations.h"
#include "l10n/app_localizations.h"
#include "operations_rig.h"
#include "state/message_manager.h"
#include "support/run_task.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <map>

namespace {

// Leaves count and isUpdating at their defaults, so a count of 7 seen later came from the core's
// report. Without a path the provider has no file of its own.
ExternalProvider entry(const QString &name, const QString &type, const QString &vehicle,
                       std::optional<QString> path = std::nullopt)
{
    ExternalProvider provider;
    provider.name = name;
    provider.type = type;
    provider.vehicleType = vehicle;
    provider.path = std::move(path);
    return provider;
}

// The core's description of one provider, under the core's own hyphenated keys. A missing path is
// sent as an empty string, and the update time is fixed so that no result depends on the clock.
Json reported(const ExternalProvider &provider, int count)
{
    return {{"name", provider.name.toStdString()},
            {"type", provider.type.toStdString()},
            {"path", provider.path.value_or(QString()).toStdString()},
            {"count", count},
            {"vehicle-type", provider.vehicleType.toStdString()},
            {"update-at", "2026-01-01T00:00:00Z"}};
}

// A core that refuses, answers or holds back each provider's update as the test says, and
// reports every provider afterwards with `count` entries.
struct ProviderCore {
    // Provider name to refusal message. A name that is not listed is accepted, which the core
    // expresses as an empty reply.
    std::map<std::string, std::string> refusals;
    std::vector<std::string> failing; // sending their update fails
    // Update requests left unanswered while hold is set; the test passes them to answer later, in
    // an order of its choosing.
    QList<Json> held;
    bool hold = false;
    int count = 7;
    QStringList order;
    // The providers getExternalProvider can describe. Tests put the same list into the
    // application's cell, so both sides start out alike.
    std::vector<ExternalProvider> known;

    void attach(OperationsRig &rig)
    {
        // The handler keeps a pointer to this object, so the object must stay where it is while
        // the rig still sends requests. In return, fields changed after attach take effect on the
        // next request.
        rig.respond = [this](FakeTransport &core, const Json &action) {
            const std::string method = action["method"];
            // A provider name arrives as a plain string and is used as it is; dumping it would add
            // quotes, and "web" would no longer match the name web. Structured data is turned into
            // JSON text.
            const std::string data = action.value("data", Json("")).is_string()
                                         ? action["data"].get<std::string>()
                                         : action["data"].dump();
            if (method == "updateExternalProvider") {
                // Recorded before the failing and holding branches, so order lists each update
                // that was asked for, whatever became of it.
                order << QString::fromStdString(data);
                // Throwing from the handler acts as a failure to send, which differs from a
                // refusal: a refusal is an ordinary reply carrying a message.
                if (std::ranges::find(failing, data) != failing.end())
                    throw std::runtime_error("the link to the core is gone");
                if (hold) {
                    held << action;
                    return;
                }
                answer(core, action);
            } else if (method == "getExternalProvider") {
                for (const ExternalProvider &provider : known) {
                    if (provider.name.toStdString() == data) {
                        // The report travels as a string holding JSON, not as a nested object,
                        // hence the dump.
                        core.replyTo(action, Json(reported(provider, count).dump()));
                        return;
                    }
                }
                core.replyTo(action, Json(""));
            } else if (method == "sideLoadExternalProvider") {
                // A side-load sends an object, so the provider's name is read from its
                // providerName field. Refusals come from the same map as for updates.
                const Json params = Json::parse(data);
                const auto refusal = refusals.find(params["providerName"]);
                core.replyTo(action, Json(refusal == refusals.end() ? "" : refusal->second));
            } else {
                core.replyTo(action, Json(""));
            }
        };
    }
    // Shared by the handler, for immediate replies, and by the test that releases held requests
    // itself. It replies once and does not remove the request from held.
    void answer(FakeTransport &core, const Json &action)
    {
        const std::string name = action["data"];
        const auto refusal = refusals.find(name);
        core.replyTo(action, Json(refusal == refusals.end() ? "" : refusal->second));
    }
};

// The result points into the list passed in, or is null when the name is unknown. Callers use it
// within the same expression, so it never outlives the list.
const ExternalProvider *find(const std::vector<ExternalProvider> &list, const QString &name)
{
    for (const ExternalProvider &provider : list) {
        if (provider.name == name)
            return &provider;
    }
    return nullptr;
}

} // namespace

// Each test makes its own rig and ProviderCore or its own temporary directory, so no test depends
// on what another left behind.
class TestProviderOperations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Timings::setCurrent(Timings{}.scaled(0.02));
        // Loaded before the tests, because the dialog title "Tip" and the notice about a path
        // outside are taken from the loaded language.
        AppLocalizations::load(AppLocale{QStringLiteral("en"), {}, std::nullopt});
    }

    // Every provider is refreshed at once, file providers too; refusals are collected in the
    // order they came as "name: message \n" and shown in one dialog; every provider is
    // stored as the core reports it afterwards.
    void refreshAllCollectsRefusals()
    {
        OperationsRig rig;
        AppNavigator navigator;
        // Dialogs are requested through the navigator, so the spy on its signal counts them and
        // keeps their texts without any window.
        rig.state.setNavigator(&navigator);
        QSignalSpy dialogs(&navigator, &AppNavigator::messageRequested);
        ProviderCore core;
        core.known = {entry("web", "Proxy", "HTTP"), entry("local", "Proxy", "File"),
                      entry("rules", "Rule", "HTTP")};
        core.refusals = {{"local", "not a remote provider"}, {"rules", "timeout"}};
        // Keeps all three updates open, so the test can see every provider marked as updating and
        // then decide which answer comes first.
        core.hold = true;
        core.attach(rig);
        rig.app.providers()->setValue(core.known);

        // Kept in a variable instead of being given to runTask, because the test has to send the
        // answers itself while the task is waiting. All three requests are already out when the
        // call returns.
        auto running = rig.controller->providers().refreshAll();
        QCOMPARE(core.order, (QStringList{"web", "local", "rules"}));
        for (const ExternalProvider &provider : rig.app.providers()->value())
            QVERIFY2(provider.isUpdating, qPrintable(provider.name));
        // The last asked answers first.
        core.hold = false;
        // Counts down from 2 to 0, so the replies come for rules, local and web, the reverse of
        // the asking order.
        for (int i = int(core.held.size()) - 1; i >= 0; --i)
            core.answer(rig.transport, core.held[i]);
        QTRY_COMPARE(dialogs.size(), 1);
        // Follows the replies, not the requests: rules came first with "timeout", then local. The
        // accepted web adds no line.
        QCOMPARE(dialogs[0][1].toString(),
                 QStringLiteral("rules: timeout \nlocal: not a remote provider \n"));
        QCOMPARE(dialogs[0][2].toString(), QStringLiteral("Tip"));
        for (const ExternalProvider &provider : rig.app.providers()->value()) {
            QVERIFY(!provider.isUpdating);
            // Holds for the two refused providers as well, since each one is read again from the
            // core after its update.
            QCOMPARE(provider.count, 7);
        }
    }

    // A request that fails outright (not a refusal) ends refreshing all with that failure,
    // after the others have ended, and no dialog is shown.
    void refreshAllFailure()
    {
        OperationsRig rig;
        AppNavigator navigator;
        rig.state.setNavigator(&navigator);
        QSignalSpy dialogs(&navigator, &AppNavigator::messageRequested);
        ProviderCore core;
        core.known = {entry("a", "Proxy", "HTTP"), entry("b", "Proxy", "HTTP")};
        // Sending for a fails while b is merely refused. There would thus be a text for a dialog,
        // which makes its absence below meaningful.
        core.failing = {"a"};
        core.refusals = {{"b", "refused"}};
        core.attach(rig);
        rig.app.providers()->setValue(core.known);
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 runTask(rig.controller->providers().updateAllProviders()));
        // The failure of a does not keep b from being asked.
        QCOMPARE(core.order, (QStringList{"a", "b"}));
        // The failure may leave only after b has ended, so b must not be stuck as updating when
        // the exception arrives.
        QVERIFY(!find(rig.app.providers()->value(), "b")->isUpdating);
        QVERIFY(dialogs.isEmpty());
    }

    // One refresh: HTTP providers only; a refusal is thrown, the provider is stored as the
    // core reports it anyway.
    void refreshOne()
    {
        OperationsRig rig;
        ProviderCore core;
        core.known = {entry("web", "Proxy", "HTTP"), entry("local", "Proxy", "File")};
        core.refusals = {{"web", "404"}};
        core.attach(rig);
        rig.app.providers()->setValue(core.known);
        ProviderOperations &ops = rig.controller->providers();
        // A file provider has nothing to download: the call ends normally and no update request is
        // sent.
        runTask(ops.updateProvider(QStringLiteral("local")));
        QVERIFY(core.order.isEmpty());
        // A single refresh reports the refusal "404" by throwing, where refreshing all gathers
        // refusals for its dialog.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 runTask(ops.updateProvider(QStringLiteral("web"))));
        // The report is fetched and stored before the exception leaves, so the count is 7 and the
        // flag is cleared despite the refusal.
        QCOMPARE(find(rig.app.providers()->value(), "web")->count, 7);
        QVERIFY(!find(rig.app.providers()->value(), "web")->isUpdating);
    }

    void resolveInHome_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("resolved"); // relative to the home; "-" refused

        // The file does not exist yet; a target that is still to be written must resolve too.
        QTest::newRow("relative") << "providers/a.yaml"
                                  << "providers/a.yaml";
        // The folder x is never created, so the dot segments have to be worked out from the text:
        // x and .. cancel, leaving providers/b.yaml.
        QTest::newRow("dot segments inside") << "./x/../providers/b.yaml"
                                             << "providers/b.yaml";
        QTest::newRow("existing file") << "present.yaml"
                                       << "present.yaml";
        // The @ is replaced by the home's full path when the row runs, as that is not known here.
        QTest::newRow("absolute inside") << "@/deep/c.yaml"
                                         << "deep/c.yaml";
        QTest::newRow("parent") << "../escape.yaml"
                                << "-";
        // The first .. leads back to the home, the second leaves it, so starting in a valid folder
        // does not help.
        QTest::newRow("parent after folder") << "providers/../../escape.yaml"
                                             << "-";
        QTest::newRow("absolute outside") << "/etc/passwd"
                                          << "-";
        QTest::newRow("home itself") << "."
                                     << "-";
        // The folder exists and lies in the home, but the result must name a file.
        QTest::newRow("a folder") << "providers"
                                  << "-";
        // By its text this path stays in the home; only following the link shows that it ends in
        // the outside folder.
        QTest::newRow("through a link out") << "out/x.yaml"
                                            << "-";
        QTest::newRow("a link out") << "link.yaml"
                                    << "-";
        // The link's target does not exist, so asking for its real path yields nothing. It must
        // still be refused, because writing through the link would create the file outside.
        QTest::newRow("a dangling link") << "dangling.yaml"
                                         << "-";
        // The answer is the link's target, present.yaml, not the link's own name.
        QTest::newRow("a link inside") << "inner.yaml"
                                       << "present.yaml";
        QTest::newRow("empty") << ""
                               << "-";
    }
    void resolveInHome()
    {
        QFETCH(QString, path);
        QFETCH(QString, resolved);
        // Home and outside are siblings below a temporary root, so a path that climbs one level
        // out of the home still lands in a folder that is removed after the row.
        QTemporaryDir root;
        const QString home = root.filePath(QStringLiteral("home"));
        const QString outside = root.filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(home + "/providers") && QDir().mkpath(outside));
        QFile present(home + "/present.yaml");
        // Opening for writing creates the file, and existing is all it has to do; the content
        // plays no part.
        QVERIFY(present.open(QIODevice::WriteOnly));
        QFile secret(outside + "/secret.yaml");
        QVERIFY(secret.open(QIODevice::WriteOnly));
        // The first argument is the target, the second the link to create.
        QVERIFY(QFile::link(outside, home + "/out"));
        QVERIFY(QFile::link(outside + "/secret.yaml", home + "/link.yaml"));
        QVERIFY(QFile::link(outside + "/gone.yaml", home + "/dangling.yaml"));
        QVERIFY(QFile::link(home + "/present.yaml", home + "/inner.yaml"));
        path.replace(QLatin1Char('@'), home);

        const std::optional<QString> got = ProviderOperations::resolveInHome(home, path);
        // The temporary directory may itself be reached through a link, as on macOS, so the
        // expected path is built on the home's real path. Comparing with the plain one would then
        // fail for correct results.
        const QString realHome = QFileInfo(home).canonicalFilePath();
        // A refusal is an empty optional and is turned into "-" to match the table. Other rows are
        // joined to the real home, so providers/a.yaml is expected as that home plus
        // /providers/a.yaml.
        QCOMPARE(got.value_or(QStringLiteral("-")),
                 resolved == QLatin1String("-") ? resolved : realHome + "/" + resolved);
    }

    // A provider's file goes only into the core's provider folders: any other path in the
    // home (the application's settings, a profile, the dashboard) is refused.
    void resolveProviderFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("resolved"); // relative to the home; "-" refused
        // Neither p1 nor the folders around it exist here, so the decision rests on where the path
        // leads and not on what is already on disk.
        QTest::newRow("downloaded provider") << "profiles/providers/p1/proxies/0a1b"
                                             << "profiles/providers/p1/proxies/0a1b";
        QTest::newRow("providers folder") << "./providers/local.yaml"
                                          << "providers/local.yaml";
        QTest::newRow("absolute in the folder") << "@/providers/a.yaml"
                                                << "providers/a.yaml";
        // Lies within the home and exists, so staying in the home is not enough: the file must be
        // below one of the provider folders.
        QTest::newRow("settings") << "shared_preferences.json"
                                  << "-";
        QTest::newRow("settings, absolute") << "@/shared_preferences.json"
                                            << "-";
        QTest::newRow("a profile") << "profiles/1700000000000.yaml"
                                   << "-";
        QTest::newRow("up from the folder") << "providers/../shared_preferences.json"
                                            << "-";
        // Begins in a provider folder, but .. takes it back to profiles/1700000000000.yaml, so the
        // folder check has to come after the dot segments are resolved.
        QTest::newRow("up to a profile") << "profiles/providers/../1700000000000.yaml"
                                         << "-";
        QTest::newRow("up and out") << "providers/../../x.yaml"
                                    << "-";
        QTest::newRow("dashboard") << "ui/index.html"
                                   << "-";
        QTest::newRow("the folder itself") << "providers"
                                           << "-";
        // Guards against comparing bare prefixes: providers-x begins with the same letters as
        // providers but is a different folder.
        QTest::newRow("a name that only starts alike") << "providers-x/a.yaml"
                                                       << "-";
    }
    void resolveProviderFile()
    {
        QFETCH(QString, path);
        QFETCH(QString, resolved);
        QTemporaryDir root;
        const QString home = root.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(home + "/providers") && QDir().mkpath(home + "/profiles"));
        QFile settings(home + "/shared_preferences.json");
        // Creates the settings file, so its rows are refused for their place and not because the
        // file is missing.
        QVERIFY(settings.open(QIODevice::WriteOnly));
        path.replace(QLatin1Char('@'), home);
        const std::optional<QString> got = ProviderOperations::resolveProviderFile(home, path);
        const QString realHome = QFileInfo(home).canonicalFilePath();
        QCOMPARE(got.value_or(QStringLiteral("-")),
                 resolved == QLatin1String("-") ? resolved : realHome + "/" + resolved);
    }

    // A side-load writes the picked bytes at the provider's file inside the home and sends
    // them; one whose file lies outside writes and sends nothing and says why; one without a
    // file is left alone.
    void sideLoad()
    {
        OperationsRig rig;
        ProviderCore core;
        // One level above the rig's directory, so it is beyond the home but still a path that
        // could be written.
        const QString outside = rig.dir.filePath(QStringLiteral("../tavrix-outside.yaml"));
        // The four cases: a file in a provider folder, one beyond the home, none at all, and one
        // in the home but not in a provider folder.
        core.known = {entry("inside", "Proxy", "File", "providers/inside.yaml"),
                      entry("outside", "Proxy", "File", outside), entry("none", "Proxy", "File"),
                      entry("settings", "Proxy", "File", "shared_preferences.json")};
        core.attach(rig);
        rig.app.providers()->setValue(core.known);
        QFile picked(rig.dir.filePath(QStringLiteral("picked.yaml")));
        QVERIFY(picked.open(QIODevice::WriteOnly));
        picked.write("proxies: []\n");
        // Closing flushes the bytes to disk; the side-load opens the file by name and would
        // otherwise not be sure to find them.
        picked.close();
        ProviderOperations &ops = rig.controller->providers();

        runTask(ops.sideLoad(QStringLiteral("inside"), picked.fileName()));
        QFile written(rig.dir.filePath(QStringLiteral("providers/inside.yaml")));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("proxies: []\n"));
        QCOMPARE(rig.sentOf("sideLoadExternalProvider").size(), 1);
        // After sending, the provider is read again from the core, which brings the count to 7.
        QCOMPARE(find(rig.app.providers()->value(), "inside")->count, 7);

        runTask(ops.sideLoad(QStringLiteral("outside"), picked.fileName()));
        QVERIFY(!QFile::exists(outside));
        // sentOf gives all such requests since the rig was made, so a size still at 1 means this
        // call sent none.
        QCOMPARE(rig.sentOf("sideLoadExternalProvider").size(), 1);
        QTRY_COMPARE(rig.state.messages()->currentText(),
                     AppLocalizations::instance().providerPathOutside());

        // The application's own file is left as it was.
        QFile settings(rig.dir.filePath(QStringLiteral("shared_preferences.json")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("{}");
        settings.close();
        // Presses the first notice's action before the next side-load. Both refusals show the same
        // text, so with the first still current the wait below could pass without a second notice.
        rig.state.messages()->pressAction(rig.state.messages()->currentId());
        runTask(ops.sideLoad(QStringLiteral("settings"), picked.fileName()));
        // The same QFile is opened again, now for reading. It was closed after writing, which a
        // second open requires.
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QCOMPARE(settings.readAll(), QByteArray("{}"));
        QCOMPARE(rig.sentOf("sideLoadExternalProvider").size(), 1);
        QTRY_COMPARE(rig.state.messages()->currentText(),
                     AppLocalizations::instance().providerPathOutside());

        // Without a path there is nowhere to write, so the call ends normally and the request
        // count stays at 1.
        runTask(ops.sideLoad(QStringLiteral("none"), picked.fileName()));
        QCOMPARE(rig.sentOf("sideLoadExternalProvider").size(), 1);
    }

    // The core's refusal of side-loaded content is shown as a notice.
    void sideLoadRefused()
    {
        OperationsRig rig;
        ProviderCore core;
        core.known = {entry("inside", "Proxy", "File", "providers/inside.yaml")};
        // The refusal comes from this map, keyed by provider name, and not from parsing: the one
        // character in the picked file merely gives the side-load something to send.
        core.refusals = {{"inside", "yaml: line 1"}};
        core.attach(rig);
        rig.app.providers()->setValue(core.known);
        QFile picked(rig.dir.filePath(QStringLiteral("picked.yaml")));
        QVERIFY(picked.open(QIODevice::WriteOnly));
        picked.write(":");
        picked.close();
        // The task ends without an exception. Unlike updateProvider, which throws the refusal, a
        // side-load passes the core's text on to the message queue unchanged.
        runTask(rig.controller->providers().sideLoad(QStringLiteral("inside"), picked.fileName()));
        QTRY_COMPARE(rig.state.messages()->currentText(), QStringLiteral("yaml: line 1"));
    }
};

// As the tests need timers and tasks but no windows, a core application is enough; dialogs are
// seen as signals and notices as text.
QTEST_GUILESS_MAIN(TestProviderOperations)
#include "tst_provider_operations.moc"
