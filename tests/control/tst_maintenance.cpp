/*
 * Checks the upkeep work around the configuration: refreshing profiles, looking for a newer
 * version, clearing all data, editing and syncing scripts, and binding hot keys. Apart from the
 * plain check for due profiles, the tests build an OperationsRig, which joins the state, the
 * configuration cells, the store and the saver. Where an operation needs a download, the clock or
 * the browser, a lambda takes its place, and DialogAnswers replies to the dialogs. runTask carries
 * an operation to its end, and the test then compares the state, cells, store or recorded calls.
 */
#include "common/async/timings.h"
#include "common/config/preferences_store.h"
#include "common/desktop/app_navigator.h"
#include "common/log_capture.h"
#include "controller/data_clearing.h"
#include "controller/hot_key_bindings.h"
#include "controller/profile_upkeep.h"
#include "controller/script_operations.h"
#include "controller/update_check.h"
#include "operations_rig.h"
#include "support/run_task.h"

#include <QtTest>

#include <QCoro/QCoroTimer>

#include <chrono>

namespace {

// The present for the profile tests. With the clock passed in, an age can be set to the
// millisecond and the result does not depend on when the test runs.
const QDateTime kNow = QDateTime::fromString(QStringLiteral("2026-05-01T12:00:00Z"), Qt::ISODate);

// Gives a profile that is due at once: auto update on, a URL, and no lastUpdateDate. A test then
// changes just the field it is about.
Profile profile(const QString &id, const QString &url = QStringLiteral("https://sub.test/x"))
{
    Profile out;
    out.id = id;
    out.label = id;
    out.url = url;
    out.autoUpdate = true;
    out.autoUpdateDuration = std::chrono::hours(24);
    return out;
}

// Answers the dialogs the operations open: records each and answers with `answer`.
struct DialogAnswers {
    QStringList asked;
    // nullopt means a dialog dismissed without a choice; it is sent as an invalid QVariant.
    std::optional<bool> answer = true;

    // The handler keeps this object and the navigator by reference, so both must live as long as
    // dialogs may be requested. It calls finish while messageRequested is still being emitted: the
    // answer is there before the asking code gets control back.
    void attach(AppNavigator &navigator)
    {
        QObject::connect(&navigator, &AppNavigator::messageRequested, &navigator,
                         [this, &navigator](int id, const QString &message, const QString &title,
                                            const QString &) {
                             asked << title + QStringLiteral(": ") + message;
                             navigator.finish(id, answer ? QVariant(*answer) : QVariant());
                         });
    }
};

Script script(const QString &id, const QString &label, const QString &content,
              std::optional<QString> url = std::nullopt)
{
    return Script{id, label, content, std::move(url)};
}

} // namespace

class TestMaintenance : public QObject {
    Q_OBJECT
private slots:
    // Scales the default timings by 0.02, so a wait of 1 s would take 20 ms. The setting is global
    // and made once, before the first test.
    void initTestCase() { Timings::setCurrent(Timings{}.scaled(0.02)); }

    void due_data()
    {
        QTest::addColumn<bool>("autoUpdate");
        QTest::addColumn<QString>("url");
        QTest::addColumn<std::optional<qint64>>("lastUpdateAgoMs");
        QTest::addColumn<bool>("due");
        const qint64 day = 24 * 3600 * 1000;
        QTest::newRow("never updated")
            << true << "https://s.test" << std::optional<qint64>() << true;
        QTest::newRow("period passed")
            << true << "https://s.test" << std::optional<qint64>(day + 1) << true;
        // The period must be exceeded. profile() sets 24 hours, which is 86,400,000 ms: at exactly
        // that age the profile is not due, 1 ms later it is.
        QTest::newRow("period ends now")
            << true << "https://s.test" << std::optional<qint64>(day) << false;
        QTest::newRow("within period")
            << true << "https://s.test" << std::optional<qint64>(1) << false;
        // A profile never updated would count as due, so this row and the next show that an off
        // switch or an empty URL overrules that.
        QTest::newRow("auto update off")
            << false << "https://s.test" << std::optional<qint64>() << false;
        QTest::newRow("no url") << true << "" << std::optional<qint64>() << false;
    }
    void due()
    {
        QFETCH(bool, autoUpdate);
        QFETCH(QString, url);
        QFETCH(std::optional<qint64>, lastUpdateAgoMs);
        QFETCH(bool, due);
        Profile p = profile(QStringLiteral("p"), url);
        p.autoUpdate = autoUpdate;
        if (lastUpdateAgoMs)
            p.lastUpdateDate = kNow.addMSecs(-*lastUpdateAgoMs);
        QCOMPARE(ProfileUpkeep::isDue(p, kNow), due);
    }

    // One pass: due profiles one after the other, the panel's from the panel, a failure
    // logged without stopping the pass, the current profile applied again.
    void autoUpdatePass()
    {
        Config config;
        Profile fresh = profile(QStringLiteral("fresh"));
        fresh.lastUpdateDate = kNow;
        // broken stands first, so the updates after it show that the pass goes on. The profile
        // with the id panel_subscription has a URL of its own and must still go to
        // updateFromPanel.
        config.profiles = {profile(QStringLiteral("broken")), profile(QStringLiteral("p1")), fresh,
                           profile(QStringLiteral("panel_subscription"),
                                   QStringLiteral("https://old.test/stored"))};
        config.currentProfileId = QStringLiteral("p1");
        OperationsRig rig(config);
        QStringList updated;
        int inFlight = 0;
        int reapplied = 0;
        // Serves both download seams, told apart by via. The profile is taken by value because the
        // coroutine suspends: the calling lambda, which owned it, has returned by the time this
        // resumes.
        auto download = [&](Profile p, QString via) -> QCoro::Task<Profile> {
            updated << via + QLatin1Char(':') + p.id;
            ++inFlight;
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
            --inFlight;
            if (p.id == QStringLiteral("broken"))
                throw std::runtime_error("download failed: 404");
            p.lastUpdateDate = kNow;
            // Handed back with the flag set, to show that the upkeep stores the profile with
            // isUpdating false.
            p.isUpdating = true;
            co_return p;
        };
        ProfileUpkeep upkeep(
            rig.config,
            ProfileUpkeep::Seams{
                .updateFromUrl = [&](Profile p) { return download(std::move(p), "url"); },
                .updateFromPanel = [&](Profile p) { return download(std::move(p), "panel"); },
                .reapplyCurrent = [&] { ++reapplied; },
                .now = [] { return kNow; },
            });
        LogCapture log;
        runTask(upkeep.autoUpdateProfiles());
        QCOMPARE(updated, (QStringList{"url:broken", "url:p1", "panel:panel_subscription"}));
        QVERIFY(log.contains(QStringLiteral("download failed: 404")));
        // Two profiles were renewed, p1 and the panel's, yet the current one is applied again just
        // once.
        QCOMPARE(reapplied, 1);
        const auto &stored = rig.state.config().profiles;
        // The failed profile keeps its empty date, so isDue still holds for it at the next pass.
        QCOMPARE(stored[0].lastUpdateDate, std::nullopt);
        QCOMPARE(stored[1].lastUpdateDate, std::optional<QDateTime>(kNow));
        QVERIFY(!stored[1].isUpdating);
        QCOMPARE(stored[3].lastUpdateDate, std::optional<QDateTime>(kNow));
    }

    // Called directly, updateProfile passes the failure on to its caller, whereas
    // autoUpdateProfiles logs it. The test counts the cell's signals, because a value changed and
    // then put back would look untouched at the end.
    void updateProfileFailureStoresNothing()
    {
        Config config;
        config.profiles = {profile(QStringLiteral("p1"))};
        OperationsRig rig(config);
        ProfileUpkeep upkeep(rig.config, {.updateFromUrl = [](Profile) -> QCoro::Task<Profile> {
                                 throw std::runtime_error("unreachable");
                                 co_return Profile{};
                             }});
        QSignalSpy profiles(rig.config.profiles(), &StateCell::valueChanged);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 runTask(upkeep.updateProfile(config.profiles.front())));
        QCOMPARE(profiles.count(), 0);
    }

    // The automatic check: on by the setting or forced after 28 days; the time is stored
    // whenever it checked, also without a newer version.
    void autoCheck_data()
    {
        QTest::addColumn<bool>("autoCheck");
        QTest::addColumn<std::optional<qint64>>("lastCheckAgoMs");
        QTest::addColumn<bool>("checks");
        // The rows are measured from the limit the class itself uses. It must be exceeded: at
        // exactly this age no check is forced, 1 ms more forces one.
        const qint64 days28 = UpdateCheck::forcedCheckAfterMs;
        QTest::newRow("off, 27 days") << false << std::optional<qint64>(days28 - 86400000) << false;
        QTest::newRow("off, exactly 28 days") << false << std::optional<qint64>(days28) << false;
        QTest::newRow("off, 28 days and 1 ms")
            << false << std::optional<qint64>(days28 + 1) << true;
        QTest::newRow("off, never checked") << false << std::optional<qint64>() << true;
        QTest::newRow("on, 1 ms") << true << std::optional<qint64>(1) << true;
    }
    void autoCheck()
    {
        QFETCH(bool, autoCheck);
        QFETCH(std::optional<qint64>, lastCheckAgoMs);
        QFETCH(bool, checks);
        OperationsRig rig;
        constexpr qint64 now = 1'800'000'000'000;
        const std::optional<qint64> last =
            lastCheckAgoMs ? std::optional<qint64>(now - *lastCheckAgoMs) : std::nullopt;
        // Seeded only when the row has a time, so never checked means an absent key and not a
        // zero.
        if (last)
            runTask(rig.store->setInt(QStringLiteral("last_check_update_time"), *last));
        int requests = 0;
        UpdateCheck check(rig.state, rig.store.get(),
                          {.check = [&]() -> QCoro::Task<UpdateCheck::Result> {
                               ++requests;
                               co_return std::nullopt;
                           },
                           .now = [] { return now; }});
        LogCapture log;
        runTask(check.autoCheckUpdate(autoCheck));
        QCOMPARE(requests, checks ? 1 : 0);
        // Without a check the old time must stay. Moving it on each call would keep putting off
        // the forced check.
        QCOMPARE(rig.store->getInt(QStringLiteral("last_check_update_time")),
                 checks ? std::optional<std::int64_t>(now)
                        : (last ? std::optional<std::int64_t>(*last) : std::nullopt));
        // Compares the first 44 characters: 38 up to and including isAutoCheck=, then six more,
        // which hold either true or false with its comma. The forceCheck and lastCheck parts lie
        // beyond the cut.
        QVERIFY(log.lines().first().startsWith(
            QStringLiteral("[Update] autoCheckUpdate: isAutoCheck=%1, forceCheck=%2, lastCheck=")
                .arg(autoCheck ? "true" : "false", checks && !autoCheck ? "true" : "false")
                .left(44)));
        if (checks)
            QVERIFY(log.contains(QStringLiteral("[Update] checkForUpdate result: null")));
    }

    // The dialog of a newer version opens only web links, and only when confirmed.
    void newVersionDialog_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("opened");
        QTest::newRow("confirmed")
            << "https://dl.test/app.dmg" << true << "https://dl.test/app.dmg";
        QTest::newRow("cancelled") << "https://dl.test/app.dmg" << false << "";
        QTest::newRow("no link") << "" << true << "";
        // The user agrees and still nothing opens, since file is not a web scheme.
        QTest::newRow("not a web link") << "file:///Applications/Calculator.app" << true << "";
    }
    void newVersionDialog()
    {
        QFETCH(QString, link);
        QFETCH(bool, confirm);
        QFETCH(QString, opened);
        OperationsRig rig;
        AppNavigator navigator;
        rig.state.setNavigator(&navigator);
        DialogAnswers dialogs;
        dialogs.answer = confirm;
        dialogs.attach(navigator);
        QString openedUrl;
        // Handling a result needs neither the store nor the check seam, so the first is null and
        // the second left out.
        UpdateCheck check(rig.state, nullptr,
                          {.openUrl = [&](const QUrl &url) { openedUrl = url.toString(); }});
        runTask(
            check.checkUpdateResultHandle(AppRequests::AppUpdate{QStringLiteral("2.1.0"), link}));
        // The dialog comes up once in each row, also when the link is missing or refused; only the
        // opening differs.
        QCOMPARE(dialogs.asked, QStringList{QStringLiteral("New Version Available: v2.1.0")});
        QCOMPARE(openedUrl, opened);
    }

    // A check the user asked for also reports that there is nothing new, while
    // checkUpdateResultHandle called with just an empty result stays silent.
    void manualCheckWithoutUpdate()
    {
        OperationsRig rig;
        AppNavigator navigator;
        rig.state.setNavigator(&navigator);
        DialogAnswers dialogs;
        dialogs.attach(navigator);
        UpdateCheck check(
            rig.state, rig.store.get(),
            {.check = []() -> QCoro::Task<UpdateCheck::Result> { co_return std::nullopt; }});
        runTask(check.manualCheck());
        QTRY_COMPARE(dialogs.asked, QStringList{QStringLiteral(
                                        "Check for Updates: Already on the latest version")});
        // A manual check leaves the stored time alone, so it does not move the schedule of the
        // automatic one.
        QCOMPARE(rig.store->getInt(QStringLiteral("last_check_update_time")), std::nullopt);
        // Without asking for it, nothing is said.
        runTask(check.checkUpdateResultHandle(std::nullopt));
        QCOMPARE(dialogs.asked.size(), 1);
    }

    // After clearing, the cells and the stored configuration are the defaults, the store
    // holds none of the old keys, the panel login and the profile files are gone.
    void clearData()
    {
        // The fields set here differ from their defaults, so a value that survives the clearing
        // shows up below. overrideTestUrl is set to false because its default is true.
        Config config;
        config.profiles = {profile(QStringLiteral("p1"))};
        config.currentProfileId = QStringLiteral("p1");
        config.patchClashConfig.mixedPort = 9999;
        config.overrideTestUrl = false;
        config.scriptProps.scripts = {script(QStringLiteral("s"), QStringLiteral("s"), "x")};
        OperationsRig rig(config);
        runTask(rig.store->setBool(QStringLiteral("is_tun_running"), true));
        runTask(rig.store->setInt(QStringLiteral("last_check_update_time"), 5));
        bool credentialsCleared = false;
        bool filesDeleted = false;
        DataClearing clearing(rig.state, rig.config,
                              {.clearPreferences = [&] { return rig.store->clear(); },
                               .clearPanelCredentials = [&]() -> QCoro::Task<> {
                                   credentialsCleared = true;
                                   co_return;
                               },
                               .deleteProfileFiles = [&] { filesDeleted = true; }});
        LogCapture log;
        runTask(clearing.handleClear());
        QVERIFY(log.contains(QStringLiteral("clear preferences")));
        QVERIFY(credentialsCleared);
        QVERIFY(filesDeleted);
        // The state's configuration and the cells are two ways to read the same data, so both are
        // checked for leftovers.
        QCOMPARE(rig.state.config(), Config{});
        QVERIFY(rig.config.profiles()->value().empty());
        QCOMPARE(rig.config.currentProfileId()->value(), std::nullopt);
        QCOMPARE(rig.config.patchClashConfig()->value(), ClashConfig{});
        QVERIFY(rig.config.overrideTestUrl()->value());
        QVERIFY(rig.config.scriptState()->value().scripts.empty());
        QCOMPARE(rig.store->getBool(QStringLiteral("is_tun_running")), std::nullopt);
        QCOMPARE(rig.store->getInt(QStringLiteral("last_check_update_time")), std::nullopt);
        // What is saved now (at exit too) is the default configuration.
        std::optional<Config> saved;
        // Swaps the writer that the saver calls, to catch the value. A save that still held the
        // old configuration would bring the cleared data back.
        rig.writer = [&saved](Config value) -> QCoro::Task<bool> {
            saved = std::move(value);
            co_return true;
        };
        QVERIFY(runTask(rig.saver.saveNow()));
        QCOMPARE(saved, std::optional<Config>(Config{}));
    }

    // Two keys are in play and easy to mix up: isExits and del go by label, setScript and setId by
    // id.
    void scriptEdits()
    {
        Config config;
        config.scriptProps.scripts = {script("a", "A", "1"), script("b", "B", "2")};
        config.scriptProps.currentId = QStringLiteral("a");
        OperationsRig rig(config);
        ScriptOperations &scripts = rig.controller->scripts();
        QVERIFY(scripts.isExits(QStringLiteral("A")));
        QVERIFY(!scripts.isExits(QStringLiteral("a")));

        // A known id replaces the script in its place, here index 1; an unknown one adds a script,
        // so the count goes from 2 to 3.
        scripts.setScript(script("b", "B", "22"));
        scripts.setScript(script("c", "C", "3"));
        QCOMPARE(rig.state.config().scriptProps.scripts.size(), std::size_t(3));
        QCOMPARE(rig.state.config().scriptProps.scripts[1].content, QStringLiteral("22"));

        // Deleting a script that is not current leaves the choice alone. Deleting the current one
        // clears it, so currentId does not name a script that is gone.
        scripts.del(QStringLiteral("B"));
        QCOMPARE(rig.state.config().scriptProps.currentId, std::optional<QString>("a"));
        scripts.del(QStringLiteral("A"));
        QCOMPARE(rig.state.config().scriptProps.currentId, std::nullopt);

        scripts.setId(QStringLiteral("c"));
        QCOMPARE(rig.state.config().scriptProps.currentId, std::optional<QString>("c"));
        // setId works as a toggle: choosing the current script again switches it off.
        scripts.setId(QStringLiteral("c"));
        QCOMPARE(rig.state.config().scriptProps.currentId, std::nullopt);
    }

    // A synced script in use becomes the new version only when the user agrees; one not in
    // use is stored at once; an unchanged one asks nothing.
    void scriptSync_data()
    {
        QTest::addColumn<bool>("current");
        QTest::addColumn<QString>("downloaded");
        QTest::addColumn<std::optional<bool>>("answer");
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("synced");
        QTest::newRow("not in use")
            << false << "new" << std::optional<bool>() << 0 << "new" << true;
        QTest::newRow("in use, agreed")
            << true << "new" << std::optional<bool>(true) << 1 << "new" << true;
        QTest::newRow("in use, refused")
            << true << "new" << std::optional<bool>(false) << 1 << "old" << false;
        // A dismissal counts as a refusal: the old text stays and the result is false.
        QTest::newRow("in use, dismissed")
            << true << "new" << std::optional<bool>() << 1 << "old" << false;
        // Reported as synced without a question, because the stored text already equals the
        // download.
        QTest::newRow("unchanged")
            << true << "old" << std::optional<bool>(true) << 0 << "old" << true;
    }
    void scriptSync()
    {
        QFETCH(bool, current);
        QFETCH(QString, downloaded);
        QFETCH(std::optional<bool>, answer);
        QFETCH(int, dialogs);
        QFETCH(QString, stored);
        Config config;
        config.scriptProps.scripts = {
            script("s", "Rules", "old", QStringLiteral("https://scripts.test/r.js"))};
        if (current)
            config.scriptProps.currentId = QStringLiteral("s");
        OperationsRig rig(config);
        AppNavigator navigator;
        rig.state.setNavigator(&navigator);
        DialogAnswers answers;
        answers.answer = answer;
        answers.attach(navigator);
        QStringList fetched;
        ScriptOperations scripts(rig.state, rig.config,
                                 [&](QString url) -> QCoro::Task<QByteArray> {
                                     fetched << url;
                                     co_return downloaded.toUtf8();
                                 });
        const bool synced = runTask(scripts.syncScript(QStringLiteral("s")));
        // The URL is fetched once in each row, the refused ones included. The download has to come
        // before the question, because only its text tells whether anything changed.
        QCOMPARE(fetched, QStringList{QStringLiteral("https://scripts.test/r.js")});
        QCOMPARE(answers.asked.size(), dialogs);
        QCOMPARE(rig.state.config().scriptProps.scripts.front().content, stored);
        // QTEST looks up the synced column itself, which is why that column is not fetched above.
        QTEST(synced, "synced");
    }

    void scriptSyncFailures()
    {
        Config config;
        // s, h and b each fail in a different way: by the download, by the scheme and by the bytes
        // received. n has no URL and must not fail.
        config.scriptProps.scripts = {script("s", "S", "old", QStringLiteral("https://x.test")),
                                      script("n", "N", "text"),
                                      script("h", "H", "old", QStringLiteral("http://x.test/a.js")),
                                      script("b", "B", "old", QStringLiteral("https://x.test/b"))};
        OperationsRig rig(config);
        int downloads = 0;
        ScriptOperations scripts(rig.state, rig.config,
                                 [&](QString url) -> QCoro::Task<QByteArray> {
                                     ++downloads;
                                     // Matches only the URL of script b; that of s ends in t and
                                     // goes on to the throw. The byte 0xFF does not occur in valid
                                     // UTF-8.
                                     if (url.endsWith(QLatin1Char('b')))
                                         co_return QByteArray("const a = '\xff';");
                                     throw std::runtime_error("404");
                                 });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(scripts.syncScript("s")));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(scripts.syncScript("missing")));
        // Plain http is never fetched; text that is not UTF-8 is not stored.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(scripts.syncScript("h")));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(scripts.syncScript("b")));
        runTask(scripts.syncScript(QStringLiteral("n"))); // no URL: nothing to do
        // The two downloads are those of s and b. The unknown id, the http URL and the script
        // without a URL are settled before any request.
        QCOMPARE(downloads, 2);
        for (const Script &stored : rig.state.config().scriptProps.scripts)
            QCOMPARE(stored.content,
                     stored.id == "n" ? QStringLiteral("text") : QStringLiteral("old"));
    }

    // One binding per action; removing keeps the action with no key, which the view reads.
    void hotKeyBindings()
    {
        OperationsRig rig;
        HotKeyBindings &bindings = rig.controller->hotKeys();
        HotKeyAction start{HotAction::start, 4, {KeyboardModifier::meta}};
        bindings.updateOrAddHotKeyAction(start);
        bindings.updateOrAddHotKeyAction(HotKeyAction{HotAction::mode, 5, {KeyboardModifier::alt}});
        // Has the same action as the first binding and replaces it where it stands, so two entries
        // remain with start still in front.
        bindings.updateOrAddHotKeyAction(HotKeyAction{HotAction::start, std::nullopt, {}});
        const auto &stored = rig.state.config().hotKeyActions;
        QCOMPARE(stored.size(), std::size_t(2));
        QCOMPARE(stored.front(), (HotKeyAction{HotAction::start, std::nullopt, {}}));
        QCOMPARE(rig.view.hotKeyAction(HotAction::start)->value(),
                 (HotKeyAction{HotAction::start, std::nullopt, {}}));
        // tun was not bound at all, yet the view gives an action without a key, the same as for a
        // removed binding. A reader needs no separate case for it.
        QCOMPARE(rig.view.hotKeyAction(HotAction::tun)->value(),
                 (HotKeyAction{HotAction::tun, std::nullopt, {}}));
    }
};

QTEST_GUILESS_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
