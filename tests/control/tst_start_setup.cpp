#include "clash/clash_message.h"
#include "common/async/timings.h"
#include "common/platform/process_command_runner.h"
#include "controller/clash_manager.h"
#include "controller/maintenance_seams.h"
#include "controller/mode_operations.h"
#include "controller/profile_selection.h"
#include "controller/profile_upkeep.h"
#include "controller/proxy_groups.h"
#include "controller/script_operations.h"
#include "manager/proxy_manager.h"
#include "proxy/system_proxy.h"
#include "support/controller_rig.h"
#include "support/standin_home.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <nlohmann/json.hpp>

// What the user changes while proxying is stopped is what the next start runs: the stand-in
// core's configuration holds it, its mixed port answers, and the system proxy points there.

namespace {

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

Json baseProfile()
{
    return {{"proxies", {{{"name", "HK"}, {"type", "ss"}, {"server", "127.0.0.1"}, {"port", 1}}}},
            {"proxy-groups", {{{"name", "Proxy"}, {"type", "select"}, {"proxies", {"HK"}}}}},
            {"rule", {"MATCH,Proxy"}}};
}

Profile profile(const QString &id)
{
    Profile p;
    p.id = id;
    p.label = id;
    return p;
}

Script script(const QString &content)
{
    return Script{QStringLiteral("s"), QStringLiteral("mark"), content, std::nullopt};
}

QString markingScript(int mark)
{
    return QStringLiteral(
               "function main(config) { config['keep-alive-idle'] = %1; return config; }")
        .arg(mark);
}

// The profiles "good" (current) and "refused" (a group names a missing proxy), both with a
// file, over the live stand-in core; the core manager, and the system proxy through the
// stand-in networksetup.
struct StartRig {
    explicit StartRig(quint16 port)
        : rig(*live.service, live.dir.path(), initialConfig(port), [this](const QString &id) {
            Json config = content;
            if (id == QStringLiteral("refused"))
                config["proxy-groups"][0]["proxies"] = {"Gone"};
            return config;
        })
    {
        for (const char *id : {"good", "refused"})
            rig.store.writeEncrypted(QString::fromLatin1(id), QByteArrayLiteral("proxies: []"));
    }

    // What a change or a start set going (an apply, a debounced one, the groups' load) ends
    // before the rig does: it would wake after the rig is gone.
    ~StartRig()
    {
        const auto quiet = Timings::current().debounce * 3;
        qsizetype before = -1;
        for (int round = 0; round < 50; ++round) {
            const qsizetype now = live.journal().entries().size();
            if (now == before)
                break;
            before = now;
            QTest::qWait(static_cast<int>(quiet.count()));
        }
    }

    static Config initialConfig(quint16 port)
    {
        Config config;
        config.profiles = {profile(QStringLiteral("good")), profile(QStringLiteral("refused"))};
        config.currentProfileId = QStringLiteral("good");
        config.networkProps.systemProxy = true;
        config.patchClashConfig.mixedPort = port;
        config.patchClashConfig.dns.nameserver = {QStringLiteral("9.9.9.9")};
        return config;
    }

    // The core connects and the application's start applies the profile; proxying stays
    // stopped.
    bool launch()
    {
        if (!live.waitConnected())
            return false;
        runToEnd(rig.controller.applyProfile(true));
        return true;
    }

    void updatePatch(const std::function<void(ClashConfig &)> &change)
    {
        rig.config.patchClashConfig()->update([&change](ClashConfig config) {
            change(config);
            return config;
        });
    }

    // Proxying runs while `change` is made, the core takes the live update it asks for (run at
    // once and to its end), and proxying stops again unless `thenStop` is false.
    void changeLive(const std::function<void(ClashConfig &)> &change, bool thenStop = true)
    {
        runToEnd(rig.controller.updateStatus(true));
        updatePatch(change);
        rig.debouncer.cancel(FunctionTag::updateClashConfig);
        runToEnd(rig.controller.updateClashConfig());
        if (thenStop)
            runToEnd(rig.controller.updateStatus(false));
    }

    bool proxySettled()
    {
        return QTest::qWaitFor([this] { return !proxy.isBusy(); }, 30000);
    }

    // Where the system proxy points, or -1 when it is off.
    int systemProxyPort() const
    {
        const StandinHome::Json web = home.service("Wi-Fi")["webProxy"];
        return web.is_object() && web.value("enabled", false) ? web.value("port", -1) : -1;
    }

    StandinHome home;
    ProcessCommandRunner runner{home.environment()};
    SystemProxy tools{runner, home.tools().networksetup};
    LiveCore live;
    Json content = baseProfile(); // what the core reads from either profile's file
    ControllerRig rig;
    ClashMessage hub;
    ClashManager manager{ClashManager::Services{
        {rig.state, rig.app, rig.config, rig.view}, rig.core, hub, rig.debouncer, rig.controller}};
    ProxyManager proxy{*rig.view.proxyState(), &tools};
};

// The value at a JSON pointer, or null.
Json at(const Json &value, const QString &path)
{
    const Json::json_pointer pointer(path.toStdString());
    return value.contains(pointer) ? value[pointer] : Json();
}

bool answers(int port)
{
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    return client.waitForConnected(2000);
}

} // namespace

// Short debounces, and one attempt per core request.
Timings quickTimings()
{
    Timings timings = Timings::current();
    timings.debounce = std::chrono::milliseconds(100);
    timings.retryAttempts = 1;
    return timings;
}

class TestStartSetup : public QObject {
    Q_OBJECT

    ScopedTimings m_timings{quickTimings()};

private slots:
    void changeWhileStoppedRunsAtStart_data()
    {
        QTest::addColumn<QString>("change");
        // Where in what the core runs the change shows (a key of its configuration and a
        // JSON pointer into its value), and the value it must hold there; the mixed port is
        // checked for every row.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("value");
        // Whether the start sets the core up (else it only opens the listener).
        QTest::addColumn<bool>("setsUp");
        const auto row = [](const char *name, const char *change, const char *key, const char *path,
                            const QByteArray &value, bool setsUp = true) {
            QTest::newRow(name) << QString::fromLatin1(change) << QString::fromLatin1(key)
                                << QString::fromLatin1(path) << value << setsUp;
        };
        const QByteArray defaultServer =
            QByteArray::fromStdString(Json(Dns{}.nameserver.first().toStdString()).dump());
        row("nothing changed", "nothing", "", "", {}, false);
        row("a proxy chosen", "pick", "", "", {}, false);
        row("mixed port", "port", "", "", {});
        row("port taken live, set back while stopped", "portBack", "", "", {});
        row("a live switch", "ipv6", "ipv6", "", "true");
        row("TUN settings", "tun", "tun", "/stack", R"("gvisor")");
        row("another port", "socks", "socks-port", "", "17999");
        row("DNS, its override off", "dns", "dns", "/nameserver/0", R"("1.0.0.1")");
        row("DNS reset", "dnsReset", "dns", "/nameserver/0", defaultServer);
        row("hosts", "hosts", "hosts", "/example.test", R"("10.0.0.1")");
        row("sniffer", "sniffer", "sniffer", "/enable", "false");
        row("tunnels", "tunnels", "tunnels", "/0/address", R"("127.0.0.1:6553")");
        row("mode by hot key", "hotKeyMode", "mode", "", R"("global")");
        row("mode from the tray", "trayMode", "mode", "", R"("direct")");
        row("script selected", "script", "keep-alive-idle", "", "1");
        row("script edited", "scriptEdit", "keep-alive-idle", "", "2");
        row("profile updated in the background", "profileUpdate", "keep-alive-idle", "", "3");
        // Changes the core took live while proxying ran: it runs them, and the start after
        // the stop sets it up only when something else differs. A setup gives the core the
        // secret of an open controller, a live update does not.
        row("a switch and the port taken live", "live", "ipv6", "", "true", false);
        row("controller opened live", "liveController", "secret", "", R"("s3cret")");
    }

    void changeWhileStoppedRunsAtStart()
    {
        QFETCH(QString, change);
        QFETCH(QString, key);
        QFETCH(QString, path);
        QFETCH(QByteArray, value);
        QFETCH(bool, setsUp);
        StartRig start(freePort());
        QVERIFY(start.launch());
        ControllerRig &rig = start.rig;
        const CoreJournal journal = start.live.journal();

        int setups = journal.acceptedSetups();
        if (change.startsWith(QLatin1String("live"))) {
            if (change == QLatin1String("liveController"))
                start.updatePatch([](ClashConfig &c) { c.secret = QStringLiteral("s3cret"); });
            const quint16 port = freePort();
            start.changeLive([&change, port](ClashConfig &c) {
                if (change == QLatin1String("liveController")) {
                    c.externalController = ExternalControllerStatus::open;
                } else {
                    c.ipv6 = true;
                    c.mixedPort = port;
                }
            });
            // What the start after the live update does is what counts.
            setups = journal.acceptedSetups();
        } else if (change == QLatin1String("pick")) {
            rig.controller.selection().updateCurrentSelectedMap(QStringLiteral("Proxy"),
                                                                QStringLiteral("HK"));
            runToEnd(
                rig.controller.groups().changeProxy(QStringLiteral("Proxy"), QStringLiteral("HK")));
        } else if (change == QLatin1String("port")) {
            const quint16 port = freePort();
            start.updatePatch([port](ClashConfig &c) { c.mixedPort = port; });
        } else if (change == QLatin1String("portBack")) {
            const int before = rig.config.patchClashConfig()->value().mixedPort;
            const quint16 port = freePort();
            runToEnd(rig.controller.updateStatus(true));
            start.updatePatch([port](ClashConfig &c) { c.mixedPort = port; });
            QTRY_COMPARE_WITH_TIMEOUT(journal.running("mixed-port"), Json(port), 10000);
            runToEnd(rig.controller.updateStatus(false));
            start.updatePatch([before](ClashConfig &c) { c.mixedPort = before; });
        } else if (change == QLatin1String("ipv6")) {
            start.updatePatch([](ClashConfig &c) { c.ipv6 = true; });
        } else if (change == QLatin1String("tun")) {
            start.updatePatch([](ClashConfig &c) { c.tun.stack = TunStack::gvisor; });
        } else if (change == QLatin1String("socks")) {
            start.updatePatch([](ClashConfig &c) { c.socksPort = 17999; });
        } else if (change == QLatin1String("dns")) {
            start.updatePatch([](ClashConfig &c) { c.dns.nameserver = {"1.0.0.1"}; });
        } else if (change == QLatin1String("dnsReset")) {
            start.updatePatch([](ClashConfig &c) { c.dns = Dns{}; });
        } else if (change == QLatin1String("hosts")) {
            start.updatePatch([](ClashConfig &c) { c.hosts.insert("example.test", "10.0.0.1"); });
        } else if (change == QLatin1String("sniffer")) {
            rig.config.overrideSniffer()->setValue(true);
            start.updatePatch([](ClashConfig &c) { c.sniffer.enable = false; });
        } else if (change == QLatin1String("tunnels")) {
            start.updatePatch([](ClashConfig &c) {
                c.tunnels = {TunnelEntry{QStringLiteral("t"), QStringList{"tcp"},
                                         QStringLiteral("127.0.0.1:6553"),
                                         QStringLiteral("example.test:53"), std::nullopt}};
            });
        } else if (change == QLatin1String("hotKeyMode")) {
            rig.controller.modes().updateMode();
        } else if (change == QLatin1String("trayMode")) {
            rig.controller.modes().changeMode(Mode::direct);
        } else if (change == QLatin1String("script") || change == QLatin1String("scriptEdit")) {
            rig.controller.scripts().setScript(script(markingScript(1)));
            rig.controller.scripts().setId(QStringLiteral("s"));
            if (change == QLatin1String("scriptEdit")) {
                QTRY_COMPARE_WITH_TIMEOUT(journal.running("keep-alive-idle"), Json(1), 10000);
                rig.controller.scripts().setScript(script(markingScript(2)));
            }
        } else if (change == QLatin1String("profileUpdate")) {
            MaintenanceSeams seams;
            seams.profiles.updateFromUrl = [&start](Profile updated) -> QCoro::Task<Profile> {
                start.content["keep-alive-idle"] = 3;
                const QString path = start.rig.store.profilePath(updated.id);
                start.rig.store.writeEncrypted(updated.id, QByteArrayLiteral("proxies: []"));
                QFile file(path);
                file.open(QIODevice::ReadWrite);
                file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                 QFileDevice::FileModificationTime);
                co_return updated;
            };
            rig.controller.setMaintenanceSeams(std::move(seams));
            Profile current = *rig.state.config().currentProfile();
            current.url = QStringLiteral("https://profiles.example.test/good");
            runToEnd(rig.controller.upkeep().updateProfile(current));
        }

        runToEnd(rig.controller.updateStatus(true));
        QVERIFY(rig.state.isStart());
        QCOMPARE(journal.acceptedSetups() > setups, setsUp);
        if (!key.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(at(journal.running(key.toStdString()), path),
                                      Json::parse(value.toStdString()), 10000);
        }
        const int port = rig.config.patchClashConfig()->value().mixedPort;
        QTRY_COMPARE_WITH_TIMEOUT(journal.running("mixed-port"), Json(port), 10000);
        QVERIFY(answers(port));
        QVERIFY(start.proxySettled());
        QCOMPARE(start.systemProxyPort(), port);
    }

    // A start whose setup the core refuses runs the last configuration it took: the system
    // proxy points at the port of that one, not at the port the settings show.
    void systemProxyFollowsTheCoreWhenTheSetupIsRefused()
    {
        const quint16 accepted = freePort();
        StartRig start(accepted);
        QVERIFY(start.launch());
        ControllerRig &rig = start.rig;
        const CoreJournal journal = start.live.journal();

        const quint16 refused = freePort();
        start.updatePatch([refused](ClashConfig &c) { c.mixedPort = refused; });
        rig.config.currentProfileId()->setValue(QStringLiteral("refused"));
        runToEnd(rig.controller.updateStatus(true));
        QVERIFY(rig.state.isStart());

        QTRY_COMPARE_WITH_TIMEOUT(journal.running("mixed-port"), Json(accepted), 10000);
        QVERIFY(answers(accepted));
        QVERIFY(start.proxySettled());
        QCOMPARE(start.systemProxyPort(), int(accepted));
    }

    // A live update the core refuses (another program holds the new port) may have been taken
    // in part: the next start sets the core up again. Meanwhile the system proxy stays on the
    // port the core took last, not on the one it refused.
    void systemProxyStaysOffARefusedPort()
    {
        const quint16 accepted = freePort();
        StartRig start(accepted);
        QVERIFY(start.launch());
        ControllerRig &rig = start.rig;
        const CoreJournal journal = start.live.journal();

        auto holder = std::make_unique<QTcpServer>();
        QVERIFY(holder->listen(QHostAddress::LocalHost));
        const quint16 held = holder->serverPort();
        start.changeLive([held](ClashConfig &c) { c.mixedPort = held; }, false);
        const Json refusal = journal.of("updateConfig").last().value("reply", Json());
        QVERIFY2(refusal.is_string() && refusal != "", refusal.dump().c_str());
        QVERIFY(start.proxySettled());
        QCOMPARE(start.systemProxyPort(), int(accepted));

        runToEnd(rig.controller.updateStatus(false));
        holder.reset();
        const int setups = journal.acceptedSetups();
        runToEnd(rig.controller.updateStatus(true));
        QVERIFY(journal.acceptedSetups() > setups);
        QTRY_COMPARE_WITH_TIMEOUT(journal.running("mixed-port"), Json(held), 10000);
        QVERIFY(answers(held));
        QVERIFY(start.proxySettled());
        QCOMPARE(start.systemProxyPort(), int(held));
    }
};

QTEST_MAIN(TestStartSetup)
#include "tst_start_setup.moc"
