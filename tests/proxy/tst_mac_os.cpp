#include "common/platform/process_command_runner.h"
#include "proxy/mac_dns.h"
#include "support/run_task.h"
#include "support/standin_home.h"

#include <QtTest>

namespace {
using Json = StandinHome::Json;

// The field names are right-aligned, so the interface line begins with spaces that the parser has
// to get past.
const QString kRouteOutput = QStringLiteral("   route to: default\n"
                                            "destination: default\n"
                                            "    gateway: 10.0.0.1\n"
                                            "  interface: en0\n"
                                            "      flags: <UP,GATEWAY,DONE,STATIC,PRCLONING>\n");

// en10 is listed before en1, so a lookup that matched only the start of a device name would stop
// at the wrong block. The fourth block has a number but no name, which leaves its device without a
// usable service.
const QString kServiceOrder =
    QStringLiteral("An asterisk (*) denotes that a network service is disabled.\n"
                   "(1) Thunderbolt Ethernet\n"
                   "(Hardware Port: Thunderbolt Ethernet, Device: en10)\n\n"
                   "(2) Wi-Fi\n"
                   "(Hardware Port: Wi-Fi, Device: en1)\n\n"
                   "(3) USB 10/100/1000 LAN\n"
                   "(Hardware Port: USB 10/100/1000 LAN, Device: en7)\n\n"
                   "(4)\n"
                   "(Hardware Port: Nameless, Device: en9)\n");

// Keeps the journal's order and drops the lookups, so a test can compare exactly the calls that
// change a server list.
QStringList dnsWrites(const StandinHome &home)
{
    return home.journal().filter(QStringLiteral("-setdnsservers"));
}
} // namespace

// Qt Test runs the private slots as tests and feeds each one the rows of the slot with the same
// name plus `_data`. Tests that run tools make a StandinHome of their own, so no state passes from
// one to the next.
class TestMacOS : public QObject {
    Q_OBJECT
private slots:
    void parsesTheDefaultRouteInterface_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("expected");
        QTest::newRow("route output") << kRouteOutput << QStringLiteral("en0");
        QTest::newRow("no interface line") << QStringLiteral("route to: default\n") << QString();
        // A further word after the device makes the line unusable: the result is no interface, not
        // "en0".
        QTest::newRow("three parts") << QStringLiteral("interface: en0 x\n") << QString();
        QTest::newRow("empty") << QString() << QString();
    }

    void parsesTheDefaultRouteInterface()
    {
        QFETCH(QString, output);
        QFETCH(QString, expected);
        // A missing result is compared as an empty string, which is why the rows write "no
        // interface" as QString().
        QCOMPARE(MacDns::parseRouteInterface(output).value_or(QString()), expected);
    }

    void findsTheServiceOfAnInterface_data()
    {
        QTest::addColumn<QString>("interfaceName");
        QTest::addColumn<QString>("expected");
        // The block of en10 comes earlier in the list, so this row fails if "en1" is matched as a
        // prefix.
        QTest::newRow("simple name") << QStringLiteral("en1") << QStringLiteral("Wi-Fi");
        QTest::newRow("name with spaces and slashes")
            << QStringLiteral("en7") << QStringLiteral("USB 10/100/1000 LAN");
        QTest::newRow("en1 does not take the block of en10")
            << QStringLiteral("en10") << QStringLiteral("Thunderbolt Ethernet");
        // The device line matches en9, but the line above it is only "(4)", so there is no name to
        // return.
        QTest::newRow("no name after the number") << QStringLiteral("en9") << QString();
        QTest::newRow("unknown device") << QStringLiteral("en4") << QString();
    }

    void findsTheServiceOfAnInterface()
    {
        QFETCH(QString, interfaceName);
        QFETCH(QString, expected);
        QCOMPARE(MacDns::parseServiceName(kServiceOrder, interfaceName).value_or(QString()),
                 expected);
    }

    void parsesDnsServers_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QStringList>("expected");
        // With no servers set the tool prints a sentence instead of nothing; its words must not
        // end up in the list as addresses.
        QTest::newRow("none set") << QStringLiteral("There aren't any DNS Servers set on Wi-Fi.\n")
                                  << QStringList{};
        QTest::newRow("two servers")
            << QStringLiteral("8.8.8.8\n1.1.1.1\n")
            << QStringList{QStringLiteral("8.8.8.8"), QStringLiteral("1.1.1.1")};
    }

    void parsesDnsServers()
    {
        QFETCH(QString, output);
        QFETCH(QStringList, expected);
        QCOMPARE(MacDns::parseDnsServers(output), expected);
    }

    void findsThePrimaryServiceThroughTheTools_data()
    {
        QTest::addColumn<QString>("defaultInterface");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Wi-Fi") << QStringLiteral("en0") << QStringLiteral("Wi-Fi");
        QTest::newRow("bridge") << QStringLiteral("bridge0")
                                << QStringLiteral("Thunderbolt Bridge");
        QTest::newRow("no default route") << QString() << QString();
    }

    void findsThePrimaryServiceThroughTheTools()
    {
        QFETCH(QString, defaultInterface);
        QFETCH(QString, expected);
        StandinHome home;
        Json state = StandinHome::defaultState();
        state["defaultInterface"] = defaultInterface.toStdString();
        home.writeState(state);

        ProcessCommandRunner runner(home.environment());
        MacDns macOS(runner, home.tools(), home.path() + QStringLiteral("/system_dns.json"));
        // Covers the whole chain with real processes: the default route gives the interface, and
        // the interface gives the service name.
        QCOMPARE(runTask(macOS.defaultServiceName()).value_or(QString()), expected);
    }

    void withoutPrimaryServiceNothingIsWritten()
    {
        StandinHome home;
        Json state = StandinHome::defaultState();
        // Null stands for a machine without a default route.
        state["defaultInterface"] = nullptr;
        home.writeState(state);

        ProcessCommandRunner runner(home.environment());
        MacDns macOS(runner, home.tools(), home.path() + QStringLiteral("/system_dns.json"));
        runTask(macOS.updateDns(false));
        runTask(macOS.updateDns(true));
        // Two updates leave a single journal line: the add asks for the route, gets no interface
        // and stops there, and the restore has no remembered list to work from.
        QCOMPARE(home.journal(), QStringList{QStringLiteral("route -n get default")});
        QVERIFY(!macOS.rememberedDns());
    }

    // An empty `changedMeanwhile` means that nobody touches the list between add and restore.
    // `expectedWrites` holds the add's call first, then the restore's.
    void addsAndRestoresTheResolver_data()
    {
        QTest::addColumn<QStringList>("initial");
        QTest::addColumn<QStringList>("changedMeanwhile");
        QTest::addColumn<QStringList>("expectedWrites");
        QTest::addColumn<QStringList>("finalServers");

        // Taking the resolver out leaves no address, and networksetup clears a list through the
        // word "Empty", not through a missing argument.
        QTest::newRow("unset list")
            << QStringList{} << QStringList{}
            << QStringList{QStringLiteral("networksetup -setdnsservers Wi-Fi 223.5.5.5"),
                           QStringLiteral("networksetup -setdnsservers Wi-Fi Empty")}
            << QStringList{};
        QTest::newRow("list with servers")
            << QStringList{QStringLiteral("8.8.8.8")} << QStringList{}
            << QStringList{QStringLiteral("networksetup -setdnsservers Wi-Fi 8.8.8.8 223.5.5.5"),
                           QStringLiteral("networksetup -setdnsservers Wi-Fi 8.8.8.8")}
            << QStringList{QStringLiteral("8.8.8.8")};
        QTest::newRow("the user's change while TUN ran stays")
            << QStringList{QStringLiteral("8.8.8.8")}
            << QStringList{QStringLiteral("1.1.1.1"), QStringLiteral("223.5.5.5")}
            << QStringList{QStringLiteral("networksetup -setdnsservers Wi-Fi 8.8.8.8 223.5.5.5"),
                           QStringLiteral("networksetup -setdnsservers Wi-Fi 1.1.1.1")}
            << QStringList{QStringLiteral("1.1.1.1")};
        // The resolver was in the list before the add, so it is not the restore's to remove; both
        // calls leave the list alone.
        QTest::newRow("resolver already there: nothing added, nothing removed")
            << QStringList{QStringLiteral("223.5.5.5"), QStringLiteral("9.9.9.9")} << QStringList{}
            << QStringList{} << QStringList{QStringLiteral("223.5.5.5"), QStringLiteral("9.9.9.9")};
    }

    void addsAndRestoresTheResolver()
    {
        QFETCH(QStringList, initial);
        QFETCH(QStringList, changedMeanwhile);
        QFETCH(QStringList, expectedWrites);
        QFETCH(QStringList, finalServers);

        StandinHome home;
        Json state = StandinHome::defaultState();
        // Service 0 of the default state is Wi-Fi, and its list starts out empty.
        for (const QString &server : initial)
            state["services"][0]["dnsServers"].push_back(server.toStdString());
        home.writeState(state);

        ProcessCommandRunner runner(home.environment());
        const QString recordPath = home.path() + QStringLiteral("/system_dns.json");
        MacDns macOS(runner, home.tools(), recordPath);
        runTask(macOS.updateDns(false));
        // The fallback "none" keeps a missing record apart from a remembered empty list, which the
        // "unset list" row expects.
        QCOMPARE(macOS.rememberedDns().value_or(QStringList{QStringLiteral("none")}), initial);

        // The user's change goes straight into the state file, so it adds no line to the journal
        // and `expectedWrites` need not list it.
        if (!changedMeanwhile.isEmpty()) {
            Json changed = home.state();
            changed["services"][0]["dnsServers"] = Json::array();
            for (const QString &server : changedMeanwhile)
                changed["services"][0]["dnsServers"].push_back(server.toStdString());
            home.writeState(changed);
        }
        runTask(macOS.updateDns(true));

        QCOMPARE(dnsWrites(home), expectedWrites);
        // Starts as an array so that a row without final servers compares with [] and not with
        // null.
        Json expected = Json::array();
        for (const QString &server : finalServers)
            expected.push_back(server.toStdString());
        QCOMPARE(home.service("Wi-Fi")["dnsServers"], expected);
        // The record goes away even in the row where the restore had nothing to write.
        QVERIFY(!QFile::exists(recordPath));
    }

    // Without a record there is no earlier add to undo, so a restore must leave the lists as they
    // are.
    void restoreBeforeAnyAddWritesNothing()
    {
        StandinHome home;
        ProcessCommandRunner runner(home.environment());
        MacDns macOS(runner, home.tools(), home.path() + QStringLiteral("/system_dns.json"));
        runTask(macOS.updateDns(true));
        QVERIFY(dnsWrites(home).isEmpty());
    }

    void aRestoreAfterACrashRemovesTheResolver()
    {
        StandinHome home;
        Json state = StandinHome::defaultState();
        state["services"][0]["dnsServers"] = Json::array({"8.8.4.4"});
        home.writeState(state);
        const QString recordPath = home.path() + QStringLiteral("/system_dns.json");

        {
            // The scope ends without a restore, which leaves the changed list and the record file
            // behind as a crash would.
            ProcessCommandRunner runner(home.environment());
            MacDns crashed(runner, home.tools(), recordPath);
            runTask(crashed.updateDns(false));
        }
        QCOMPARE(home.service("Wi-Fi")["dnsServers"], Json::array({"8.8.4.4", "223.5.5.5"}));
        QVERIFY(QFile::exists(recordPath));
        // Qt reports the rights of the file's owner and of the current user separately; here they
        // are the same person, so both pairs appear. No group or other flag may be set, which
        // amounts to mode 0600.
        QCOMPARE(QFile::permissions(recordPath), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ReadUser |
                                                     QFileDevice::WriteUser);

        // The next run starts offline: the restore still finds the service it changed.
        Json offline = home.state();
        offline["defaultInterface"] = nullptr;
        home.writeState(offline);
        ProcessCommandRunner runner(home.environment());
        MacDns restarted(runner, home.tools(), recordPath);
        runTask(restarted.updateDns(true));

        QCOMPARE(home.service("Wi-Fi")["dnsServers"], Json::array({"8.8.4.4"}));
        QVERIFY(!QFile::exists(recordPath));
    }

    void aFailingToolReachesTheCaller()
    {
        StandinHome home;
        Json state = StandinHome::defaultState();
        state["services"][0]["rejectsChanges"] = true;
        home.writeState(state);
        const QString recordPath = home.path() + QStringLiteral("/system_dns.json");

        ProcessCommandRunner runner(home.environment());
        MacDns macOS(runner, home.tools(), recordPath);
        // The error has to pass out of the task and through runTask; MacDns does not turn it into
        // a result.
        QVERIFY_THROWS_EXCEPTION(CommandError, runTask(macOS.updateDns(false)));
        // Nothing was added, so a later restore has nothing to take out.
        runTask(macOS.updateDns(true));
        QVERIFY(!QFile::exists(recordPath));

        // A tool that cannot be started must raise the same CommandError as one that runs and
        // fails, so callers handle a single type.
        MacosToolPaths missing = home.tools();
        missing.route = home.path() + QStringLiteral("/no-such-route");
        MacDns withoutRoute(runner, missing, recordPath);
        QVERIFY_THROWS_EXCEPTION(CommandError, runTask(withoutRoute.systemDns()));
    }
};

// Needs no GUI: a core application is enough to run the tasks and processes. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestMacOS)
#include "tst_mac_os.moc"
