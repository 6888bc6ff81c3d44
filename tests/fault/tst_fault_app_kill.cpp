// The application killed (SIGKILL) while proxying: at the next start the system proxy and the
// DNS list are as they were before the first start, every profile and setting is intact, and
// the socket folder the killed run left is gone.
#include "common/profiles/profile_store.h"
#include "macos_standins/standin_state.h"
#include "models/config.h"
#include "support/app_run.h"

#include <QtTest>

#include <nlohmann/json.hpp>

#include <csignal>

namespace {
using apprun::AppRun;
using apprun::coreChildOf;
using apprun::processGone;
using Json = nlohmann::ordered_json;

const QString kProfileId = QStringLiteral("1700000000000");
const QByteArray kProfile = R"(proxies:
  - {name: "home", type: ss, server: 127.0.0.1, port: 1, cipher: aes-128-gcm, password: x}
proxy-groups:
  - {name: "Proxy", type: select, proxies: ["home"]}
rules:
  - MATCH,Proxy
)";

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The stored configuration as the application reads it back.
Json storedConfig(const AppRun &app)
{
    const Json stored = Json::parse(
        contents(app.appHome() + QStringLiteral("/shared_preferences.json")).toStdString(), nullptr,
        false);
    if (!stored.is_object() || !stored.contains("config"))
        return Json();
    return Json::parse(stored["config"].get<std::string>(), nullptr, false);
}

// The stored settings without the window's place: a run records the place as the window moves,
// at any time, so it is no part of what a run must keep.
Json withoutWindowPlace(Json config)
{
    if (config.is_object() && config.contains("windowProps")) {
        config["windowProps"].erase("top");
        config["windowProps"].erase("left");
    }
    return config;
}

// What of the network services is in force: the proxy switches, the bypass list and the DNS
// list. (A proxy switched off keeps the server last typed in, as on macOS.)
Json inForce(const Json &state)
{
    Json services = Json::array();
    for (const Json &service : state["services"]) {
        services.push_back({{"name", service["name"]},
                            {"autoProxyEnabled", service["autoProxyEnabled"]},
                            {"webProxy", service["webProxy"]["enabled"]},
                            {"secureWebProxy", service["secureWebProxy"]["enabled"]},
                            {"socksProxy", service["socksProxy"]["enabled"]},
                            {"bypassDomains", service["bypassDomains"]},
                            {"dnsServers", service["dnsServers"]}});
    }
    return services;
}

} // namespace

class TestFaultAppKill : public QObject {
    Q_OBJECT
private slots:
    void killedWhileProxyingLeavesNothingBehind()
    {
        QTemporaryDir home;
        AppRun first(home);
        const Json before = standin::defaultState();

        // A profile and settings of the user's own; proxying starts by itself.
        Config config;
        config.appSetting.autoRun = true;
        config.patchClashConfig.mixedPort = apprun::freePort();
        config.nodeExcludeFilter = QStringLiteral("Expired");
        Profile profile;
        profile.id = kProfileId;
        profile.label = QStringLiteral("Home");
        profile.autoUpdate = false;
        config.profiles.push_back(profile);
        config.currentProfileId = kProfileId;
        first.writePreferences({{"config", record::toJsonText(config)}});
        const QString profiles = first.appHome() + QStringLiteral("/profiles");
        ProfileStore({profiles, first.appHome() + QStringLiteral("/scratch")})
            .writeEncrypted(kProfileId, kProfile);
        const QByteArray profileFile =
            contents(profiles + QLatin1Char('/') + kProfileId + QStringLiteral(".yaml"));

        first.start();
        QVERIFY2(first.waitForLine(QStringLiteral("[Start] proxying started")),
                 qPrintable(first.output()));
        QVERIFY(first.waitForLine(QStringLiteral("[Init] the controller is initialised")));
        const std::optional<apprun::CoreChild> core = coreChildOf(first.process().processId());
        QVERIFY(core);
        const Json settings = storedConfig(first);
        QVERIFY(settings.is_object());

        // What a proxying run leaves on the system besides: the system proxy on its port and
        // the fixed resolver in the DNS list, written down before it was added.
        Json touched = first.standins();
        for (auto &service : touched["services"]) {
            if (service["name"] != "Wi-Fi")
                continue;
            const Json proxy = {{"enabled", true}, {"server", "127.0.0.1"}, {"port", 7890}};
            service["webProxy"] = service["secureWebProxy"] = service["socksProxy"] = proxy;
            service["dnsServers"].push_back("223.5.5.5");
        }
        first.writeStandins(touched);
        {
            QFile record(first.appHome() + QStringLiteral("/dns.json"));
            QVERIFY(record.open(QIODevice::WriteOnly));
            const Json servers = before["services"][0]["dnsServers"];
            record.write(
                QByteArray::fromStdString(Json{{"services", {{"Wi-Fi", servers}}}}.dump()));
        }

        ::kill(static_cast<pid_t>(first.process().processId()), SIGKILL);
        QVERIFY(first.process().waitForFinished(5000));
        QCOMPARE(first.process().exitStatus(), QProcess::CrashExit);
        // Its core ends with the connection to it; the folder of the socket stays behind.
        QTRY_VERIFY_WITH_TIMEOUT(processGone(core->pid), 10000);
        const QString leftFolder = QFileInfo(core->socketPath).path();
        QVERIFY2(QFileInfo(leftFolder).isDir(), qPrintable(leftFolder));

        AppRun second(home);
        second.start();
        QVERIFY2(second.waitForLine(QStringLiteral("[Init] the controller is initialised")),
                 qPrintable(second.output()));
        QVERIFY(second.output().contains(QStringLiteral("the last run did not end cleanly")));
        QVERIFY(!QFileInfo::exists(leftFolder));
        const std::optional<apprun::CoreChild> secondCore =
            coreChildOf(second.process().processId());
        QVERIFY(secondCore);
        QCOMPARE(inForce(second.standins()), inForce(before));
        QVERIFY(!QFileInfo::exists(second.appHome() + QStringLiteral("/dns.json")));
        const Json kept = withoutWindowPlace(storedConfig(second));
        QVERIFY2(kept == withoutWindowPlace(settings),
                 Json::diff(withoutWindowPlace(settings), kept).dump().c_str());
        QCOMPARE(contents(profiles + QLatin1Char('/') + kProfileId + QStringLiteral(".yaml")),
                 profileFile);

        ::kill(static_cast<pid_t>(second.process().processId()), SIGTERM);
        QVERIFY(second.process().waitForFinished(15000));
        QCOMPARE(second.process().exitCode(), 0);
        QVERIFY(!QFileInfo::exists(QFileInfo(secondCore->socketPath).path()));
        // The window's place is recorded as it moves: the one thing a run changes by itself.
        const Json after = withoutWindowPlace(storedConfig(second));
        const Json expected = withoutWindowPlace(settings);
        QVERIFY2(after == expected, Json::diff(expected, after).dump().c_str());
    }
};

QTEST_GUILESS_MAIN(TestFaultAppKill)
#include "tst_fault_app_kill.moc"
