/*
 * Exercises the "app" and "vpn" channels, the plug-in set and the mobile service by playing the
 * native side of a PlatformChannel. Calls go both ways: callFromNative enters the handlers that
 * the C++ objects put on the channel, while calls they make towards native land in
 * RecordingNative, which logs them and answers from a table. The service test adds FakeHost, which
 * writes the requests it gets as text lines, so a whole launch is checked as one ordered list. The
 * channel, and the recorder behind it, must be set up before the call that uses them.
 */
#include "plugins/app_channel.h"
#include "plugins/desktop_app_channel.h"
#include "plugins/mobile_service.h"
#include "plugins/platform_plugins.h"
#include "plugins/vpn_channel.h"
#include "support/run_task.h"

#include <QGuiApplication>
#include <QIcon>
#include <QTemporaryDir>
#include <QVariantMap>
#include <QtTest>

namespace {
// Text source shared by the tests: it is passed to AppChannel, PlatformPlugins and
// foregroundParams, and FakeHost::text forwards to it.
QString lookup(const QString &key)
{
    static const QHash<QString, QString> texts{
        {QStringLiteral("confirm"), QStringLiteral("Confirm")},
        {QStringLiteral("startVpn"), QStringLiteral("Starting...")},
        {QStringLiteral("coreConnected"), QStringLiteral("Core Connected")},
        {QStringLiteral("serviceRunning"), QStringLiteral("Service Running")},
        {QStringLiteral("coreSuspended"), QStringLiteral("Core Suspended")},
        {QStringLiteral("smartAutoStopServiceRunning"), QStringLiteral("Smart Auto-Stop running")},
    };
    // The second argument is the fallback, so an unknown key comes back unchanged: "noSuchKey"
    // gives "noSuchKey". The "key without a message" row depends on this.
    return texts.value(key, key);
}

// The native half of a channel that records the calls it gets and answers from a table.
struct RecordingNative {
    // In order of arrival, so calls.last() is the call made by the latest request. It must not be
    // read while the list is empty.
    QList<MethodCall> calls;
    // Keyed by method name and read at the moment of the call, so a test can add or replace an
    // answer after install().
    QHash<QString, MethodResult> answers;

    void install(PlatformChannel &channel)
    {
        // The lambda keeps a pointer to this object, so the object must not be moved or destroyed
        // while calls can still reach the channel.
        channel.setNativeHandler([this](MethodCall call) -> QCoro::Task<MethodResult> {
            // Recorded before the answer is looked up, so a call that is answered with an error is
            // in the list too.
            calls.append(call);
            // A method without an entry succeeds with no value. Tests use this to see what the
            // caller makes of an empty answer.
            co_return answers.value(call.method, MethodResult::success());
        });
    }
};

// Writes each DNS change as "name dns" into a list owned by the test. Several recorders can share
// one list, which then shows the order in which they were told.
class Recorder : public VpnListener {
public:
    Recorder(QString name, QStringList &seen)
        : m_name(std::move(name))
        , m_seen(seen)
    {
    }
    void onDnsChanged(const QString &dns) override
    {
        m_seen.append(m_name + QLatin1Char(' ') + dns);
    }

private:
    QString m_name;
    // A reference, so the list must outlive the recorder.
    QStringList &m_seen;
};

// The service's host: every step it is asked for, as one line.
class FakeHost final : public MobileServiceHost {
public:
    // The single record of what the service did. Tests compare it whole, so the text and the order
    // of the lines both matter.
    QStringList steps;
    bool autoRunOn = false;
    // No row turns this on; the stopLog action in the expected steps belongs to a start with logs
    // closed.
    bool logsOn = false;
    bool profile = true;
    // Empty means the core accepted the start. Other text is the reason for a refusal, which the
    // service logs before it stops.
    QString quickStartAnswer;

    QCoro::Task<> initState() override
    {
        steps << QStringLiteral("initState");
        co_return;
    }
    bool autoRun() const override { return autoRunOn; }
    bool openLogs() const override { return logsOn; }
    bool hasCurrentProfile() const override { return profile; }
    QString text(const QString &key) const override { return lookup(key); }
    void log(const QString &line) override { steps << QStringLiteral("log ") + line; }
    QCoro::Task<> initGeo() override
    {
        steps << QStringLiteral("initGeo");
        co_return;
    }
    // Answers with no value; the expected steps show that a start carries on after it.
    QCoro::Task<std::optional<bool>> tip(QString message) override
    {
        steps << QStringLiteral("tip ") + message;
        co_return std::nullopt;
    }
    QCoro::Task<QString> quickStart() override
    {
        steps << QStringLiteral("quickStart");
        QString answer = quickStartAnswer;
        co_return answer;
    }
    QCoro::Task<std::optional<bool>> startVpn() override
    {
        steps << QStringLiteral("startVpn");
        co_return true;
    }
    QCoro::Task<std::optional<bool>> stopVpn() override
    {
        steps << QStringLiteral("stopVpn");
        co_return true;
    }
    // The action is recorded as the exact JSON text, so a change in its key order or spacing
    // changes the expected step.
    QCoro::Task<QString> invokeAction(QString action) override
    {
        steps << QStringLiteral("action ") + action;
        co_return QString();
    }
    QCoro::Task<bool> startListener() override
    {
        steps << QStringLiteral("startListener");
        co_return true;
    }
    void updateDns(const QString &dns) override { steps << QStringLiteral("dns ") + dns; }
    void serveInterface() override { steps << QStringLiteral("serve"); }
};
} // namespace

class TestPlatformChannels : public QObject {
    Q_OBJECT
private slots:
    // Calls from native on "app": a key's text (the key itself without a message), "" for a
    // non-text argument, nothing for "exit", not implemented for anything else.
    void appAnswersNativeCalls_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariant>("argument");
        // The kind travels as an int; the test casts result.kind the same way before comparing.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("value");
        using K = MethodResult::Kind;
        QTest::newRow("known key")
            << QStringLiteral("getText") << QVariant(QStringLiteral("confirm")) << int(K::success)
            << QVariant(QStringLiteral("Confirm"));
        QTest::newRow("key without a message")
            << QStringLiteral("getText") << QVariant(QStringLiteral("noSuchKey")) << int(K::success)
            << QVariant(QStringLiteral("noSuchKey"));
        // QVariant(42) could be converted to "42". The expected empty string shows that the
        // argument's type is checked and the number is not turned into text.
        QTest::newRow("not a text")
            << QStringLiteral("getText") << QVariant(42) << int(K::success) << QVariant(QString());
        // The expected value is an invalid QVariant, not the empty string of the row above: the
        // call succeeds and returns nothing.
        QTest::newRow("exit") << QStringLiteral("exit") << QVariant() << int(K::success)
                              << QVariant();
        QTest::newRow("anything else")
            << QStringLiteral("reboot") << QVariant() << int(K::notImplemented) << QVariant();
    }

    void appAnswersNativeCalls()
    {
        // QFETCH finds a column by the variable's name and checks its type, so both must match the
        // addColumn calls.
        QFETCH(QString, method);
        QFETCH(QVariant, argument);
        QFETCH(int, kind);
        QFETCH(QVariant, value);
        PlatformChannel channel(QString::fromLatin1(AppChannel::kChannelName));
        // Constructing the AppChannel puts its handler on the channel, so it has to exist before
        // callFromNative although the variable is not used again.
        AppChannel app(channel, lookup);
        const MethodResult result = runTask(channel.callFromNative({method, argument}));
        QCOMPARE(int(result.kind), kind);
        QCOMPARE(result.value, value);
    }

    // Calls to native: the arguments as the channel fixes them; a missing answer counts as false
    // for the launcher icon; a native error reaches the caller.
    void appCallsNative()
    {
        PlatformChannel channel(QString::fromLatin1(AppChannel::kChannelName));
        RecordingNative native;
        native.install(channel);
        AppChannel app(channel, lookup);

        // The table is still empty, so native answers success without a value, and the caller must
        // read that as false.
        QVERIFY(!runTask(app.setLauncherIcon(true)));
        QCOMPARE(native.calls.last().method, QStringLiteral("setLauncherIcon"));
        QCOMPARE(native.calls.last().arguments.toMap(),
                 (QVariantMap{{QStringLiteral("useLightIcon"), true}}));
        // The same method now answers true, which shows that the result comes from native and not
        // from the value requested.
        native.answers.insert(QStringLiteral("setLauncherIcon"), MethodResult::success(true));
        QVERIFY(runTask(app.setLauncherIcon(false)));

        // An answer without a value becomes nullopt. The call gives no refresh argument, yet the
        // map sent to native still carries forceRefresh as false.
        QCOMPARE(runTask(app.getPackageIcon(QStringLiteral("com.example"))), std::nullopt);
        QCOMPARE(native.calls.last().arguments.toMap(),
                 (QVariantMap{{QStringLiteral("packageName"), QStringLiteral("com.example")},
                              {QStringLiteral("forceRefresh"), false}}));

        native.answers.insert(QStringLiteral("tip"), MethodResult::error(QStringLiteral("busy")));
        QVERIFY_THROWS_EXCEPTION(PlatformChannelError, runTask(app.tip(QStringLiteral("hi"))));
    }

    // The desktop's native half: the launcher icon switches only to an image that exists.
    void desktopLauncherIcon()
    {
        QTemporaryDir dir;
        const QString light = dir.filePath(QStringLiteral("icon_light.png"));
        // Only the light image is written. The regular path, icon.png, stays without a file, and
        // that makes the second switch below answer false.
        QImage(4, 4, QImage::Format_ARGB32).save(light);
        PlatformChannel channel(QString::fromLatin1(AppChannel::kChannelName));
        DesktopAppChannel::install(channel, {dir.filePath(QStringLiteral("icon.png")), light});
        AppChannel app(channel, lookup);
        QVERIFY(runTask(app.setLauncherIcon(true)));
        QVERIFY(!runTask(app.setLauncherIcon(false)));
        QCOMPARE(runTask(app.getPackageIcon(QStringLiteral("x"))), std::nullopt);
        // An unknown method on the desktop's native half surfaces as an exception, whereas
        // getPackageIcon is known there and just has no icon to give.
        QVERIFY_THROWS_EXCEPTION(PlatformChannelError,
                                 runTask(channel.invokeMethod(QStringLiteral("other"))));
    }

    // The images the application ships: the switch answers true, and the window (whose icon
    // the launcher shows) takes the chosen one at once.
    void shippedLauncherIconsSwitchTheWindowIcon()
    {
        const DesktopAppChannel::IconPaths icons = DesktopAppChannel::shippedIcons();
        PlatformChannel channel(QString::fromLatin1(AppChannel::kChannelName));
        DesktopAppChannel::install(channel, icons);
        AppChannel app(channel, lookup);
        // QIcon has no equality operator, so both icons are drawn at the same size and their
        // pixels are compared.
        const auto windowIconIs = [](const QString &path) {
            const QSize size(64, 64);
            return QGuiApplication::windowIcon().pixmap(size).toImage() ==
                   QIcon(path).pixmap(size).toImage();
        };
        QVERIFY(runTask(app.setLauncherIcon(true)));
        QVERIFY(windowIconIs(icons.light));
        // Guards the check above: if both shipped images drew alike, the light one would match
        // without any switch having happened.
        QVERIFY(!windowIconIs(icons.regular));
        QVERIFY(runTask(app.setLauncherIcon(false)));
        QVERIFY(windowIconIs(icons.regular));
    }

    // Calls from native on "vpn": the core's garbage collection and connections, the
    // notification's texts ("" without a callback), status false, the DNS to every listener in
    // registration order, nothing for anything else.
    void vpnAnswersNativeCalls()
    {
        PlatformChannel channel(QString::fromLatin1(VpnChannel::kChannelName));
        QStringList core;
        // The two callbacks stand for the core and write to one list, which gives the order of the
        // calls. The callback for the notification's texts is left out on purpose of the "" check
        // below.
        VpnChannel vpn(channel, {.requestGc = [&core]() -> QCoro::Task<> {
                                     core << QStringLiteral("gc");
                                     co_return;
                                 },
                                 .closeConnections = [&core] { core << QStringLiteral("close"); }});
        // Shared by both recorders, so the order between them can be seen, which two separate
        // lists would not show.
        QStringList seen;
        Recorder first(QStringLiteral("first"), seen);
        Recorder second(QStringLiteral("second"), seen);
        vpn.addListener(&first);
        vpn.addListener(&second);

        QCOMPARE(runTask(channel.callFromNative({QStringLiteral("gc"), {}})),
                 MethodResult::success());
        runTask(channel.callFromNative({QStringLiteral("closeConnections"), {}}));
        QCOMPARE(core, (QStringList{"gc", "close"}));
        QCOMPARE(runTask(channel.callFromNative({QStringLiteral("getStartForegroundParams"), {}})),
                 MethodResult::success(QString()));
        QCOMPARE(runTask(channel.callFromNative({QStringLiteral("status"), {}})),
                 MethodResult::success(false));
        runTask(channel.callFromNative({QStringLiteral("dnsChanged"), QStringLiteral("1.1.1.1")}));
        QCOMPARE(seen, (QStringList{"first 1.1.1.1", "second 1.1.1.1"}));
        // Unlike on "app", an unknown method here counts as a success without a value, not as
        // notImplemented.
        QCOMPARE(runTask(channel.callFromNative({QStringLiteral("other"), {}})),
                 MethodResult::success());
    }

    // The plug-ins are made at their first use: native calls before that find no handler. The
    // "vpn" plug-in exists only in the mobile service.
    void pluginsAreMadeAtFirstUse()
    {
        // Neither app() nor vpn() has been called yet, so the channel exists but nothing handles
        // calls on it.
        PlatformPlugins desktop(
            {.isService = false, .text = lookup, .installAppNative = {}, .core = {}});
        const MethodCall getText{QStringLiteral("getText"), QStringLiteral("confirm")};
        QCOMPARE(runTask(desktop.appChannel().callFromNative(getText)).kind,
                 MethodResult::Kind::notImplemented);
        // Called for its effect: making the plug-in puts its handler on the channel, and the same
        // getText call is answered from then on.
        desktop.app();
        QCOMPARE(runTask(desktop.appChannel().callFromNative(getText)),
                 MethodResult::success(QStringLiteral("Confirm")));
        QCOMPARE(desktop.vpn(), nullptr);

        PlatformPlugins service(
            {.isService = true, .text = lookup, .installAppNative = {}, .core = {}});
        QVERIFY(service.vpn());
        // The second call must return the plug-in made by the first, not a new one.
        QCOMPARE(service.vpn(), service.vpn());
    }

    // The flag picks the pair of texts: false takes coreConnected and serviceRunning, true takes
    // coreSuspended and smartAutoStopServiceRunning. The result is compared as a string, so it
    // must be compact JSON with the title first.
    void foregroundParams()
    {
        QCOMPARE(MobileService::foregroundParams(false, lookup),
                 QStringLiteral(R"({"title":"Core Connected","content":"Service Running"})"));
        QCOMPARE(
            MobileService::foregroundParams(true, lookup),
            QStringLiteral(R"({"title":"Core Suspended","content":"Smart Auto-Stop running"})"));
    }

    // The service entry: what it does for each launch.
    void serviceEntry_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("autoRun");
        QTest::addColumn<bool>("profile");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("steps");

        // The full sequence of a successful start. The bare "log " is the empty answer of
        // quickStart being logged; startVpn follows because that answer is empty.
        const QStringList started{
            "initState",    "log Executing quick start sequence",
            "initGeo",      "tip Starting...",
            "quickStart",   "log ",
            "startVpn",     "action {\"id\":\"quickStopLog\",\"method\":\"stopLog\"}",
            "startListener"};
        QTest::newRow("no launch argument: serve the interface")
            << QStringList{} << false << true << QString() << QStringList{"initState", "serve"};
        QTest::newRow("boot without auto run: stay idle")
            << QStringList{"boot"} << false << true << QString()
            << QStringList{"initState",
                           "log Silent boot detected, but autoRun is disabled. Staying idle.",
                           "serve"};
        QTest::newRow("quick start")
            << QStringList{"quick"} << false << true << QString() << started;
        // A boot start differs from a quick start in the log line alone, so index 1 of the copy is
        // replaced and the other steps stay.
        QStringList boot = started;
        boot[1] = QStringLiteral("log Executing boot start sequence");
        QTest::newRow("boot with auto run")
            << QStringList{"boot"} << true << true << QString() << boot;
        // With "bad config" as the answer, the sequence ends in stopVpn: no startVpn, no action
        // and no listener.
        QTest::newRow("the core refuses: the service stops")
            << QStringList{"quick"} << false << true << QStringLiteral("bad config")
            << QStringList{"initState",  "log Executing quick start sequence",
                           "initGeo",    "tip Starting...",
                           "quickStart", "log bad config",
                           "stopVpn"};
        // The profile is checked after the tip, so initGeo and the tip still happen but quickStart
        // is not asked.
        QTest::newRow("no current profile: nothing starts")
            << QStringList{"quick"} << false << false << QString()
            << QStringList{"initState", "log Executing quick start sequence", "initGeo",
                           "tip Starting..."};
    }

    void serviceEntry()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, autoRun);
        QFETCH(bool, profile);
        QFETCH(QString, answer);
        QFETCH(QStringList, steps);

        FakeHost host;
        host.autoRunOn = autoRun;
        host.profile = profile;
        host.quickStartAnswer = answer;
        PlatformChannel channel(QString::fromLatin1(VpnChannel::kChannelName));
        RecordingNative native;
        native.install(channel);
        // Made without callbacks, a VpnChannel answers "" for the notification's texts, so the
        // text checked further down has to come through the service.
        VpnChannel vpn(channel, {});
        MobileService service(host, vpn);
        runTask(service.run(arguments));
        // Keeps the event loop running until the lists match or the time runs out, so steps that
        // finish after run() has returned are still counted.
        QTRY_COMPARE(host.steps, steps);

        // The service answers the notification's texts and passes DNS changes to the core.
        native.answers.insert(QStringLiteral("isSmartStopped"), MethodResult::success(true));
        // The service asks native back through isSmartStopped while answering. The true set above
        // selects the suspended texts.
        const MethodResult params =
            runTask(channel.callFromNative({QStringLiteral("getStartForegroundParams"), {}}));
        QVERIFY(params.value.toString().contains(QStringLiteral("Core Suspended")));
        // This runs for each row, also where the core refused or nothing was started, so DNS
        // changes reach the host whatever the launch did.
        runTask(channel.callFromNative({QStringLiteral("dnsChanged"), QStringLiteral("8.8.8.8")}));
        QCOMPARE(host.steps.last(), QStringLiteral("dns 8.8.8.8"));
    }
};

QTEST_MAIN(TestPlatformChannels)
#include "tst_platform_channels.moc"
