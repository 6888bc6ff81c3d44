#include "common/platform/process_command_runner.h"
#include "common/platform/recording_command_runner.h"
#include "proxy/system_proxy.h"
#include "support/run_task.h"
#include "support/standin_home.h"

#include <QtTest>

namespace {
using Json = StandinHome::Json;

// Writes argument lists in the journal's form, one line per command. Quoting matters for names
// with a space such as "Thunderbolt Bridge" and for an empty argument, which the journal shows as
// ''.
QStringList toolLines(const QList<QStringList> &batch)
{
    QStringList lines;
    for (const QStringList &arguments : batch) {
        QStringList words{QStringLiteral("networksetup")};
        for (const QString &argument : arguments)
            words.append(StandinHome::quoted(argument));
        lines.append(words.join(QLatin1Char(' ')));
    }
    return lines;
}

// The journal after the listing: one batch per service, in service order. Within a
// batch the commands run at the same time, so their order is not fixed.
void compareBatches(const QStringList &journal, const QList<QStringList> &expected)
{
    // `value(0)` yields an empty string for an empty journal, so that case fails the comparison
    // instead of reading out of range.
    QCOMPARE(journal.value(0), QStringLiteral("networksetup -listallnetworkservices"));
    qsizetype at = 1;
    // Both sides are sorted within a batch only, so a command that slips into another service's
    // batch still fails. With two batches of three commands, `at` goes 1, 4, 7.
    for (QStringList batch : expected) {
        QStringList actual = journal.mid(at, batch.size());
        actual.sort();
        batch.sort();
        QCOMPARE(actual, batch);
        at += batch.size();
    }
    // Catches commands beyond the expected ones, such as a batch for a disabled service.
    QCOMPARE(journal.size(), at);
}

// Tests compare the whole object, so a wrong flag, server or port fails alike.
Json proxySetting(bool enabled, const std::string &server, int port)
{
    return Json{{"enabled", enabled}, {"server", server}, {"port", port}};
}
} // namespace

class TestSystemProxy : public QObject {
    Q_OBJECT
private slots:
    void startProxyRunsTheCommandsOnEveryEnabledService_data()
    {
        QTest::addColumn<bool>("withDisabledService");
        QTest::addColumn<int>("port");
        QTest::addColumn<QStringList>("bypass");
        QTest::addColumn<QStringList>("services");
        QTest::addColumn<QString>("bypassArgument");

        QTest::newRow("two services, empty bypass")
            << false << 7890 << QStringList{}
            << QStringList{QStringLiteral("Wi-Fi"), QStringLiteral("Thunderbolt Bridge")}
            << QString();
        // Port 17890 has five digits, so formatting it by locale would show up as "17,890". The
        // two bypass entries have to arrive as one argument joined by a comma.
        QTest::newRow("disabled service skipped, joined bypass, no digit grouping")
            << true << 17890 << QStringList{QStringLiteral("localhost"), QStringLiteral("*.local")}
            << QStringList{QStringLiteral("Wi-Fi"), QStringLiteral("Thunderbolt Bridge")}
            << QStringLiteral("localhost,*.local");
    }

    void startProxyRunsTheCommandsOnEveryEnabledService()
    {
        QFETCH(bool, withDisabledService);
        QFETCH(int, port);
        QFETCH(QStringList, bypass);
        QFETCH(QStringList, services);
        QFETCH(QString, bypassArgument);

        StandinHome home;
        Json state = StandinHome::defaultState();
        if (withDisabledService) {
            // The disabled service is a copy of Wi-Fi placed between the two enabled ones, so
            // skipping it must not end the run before Thunderbolt Bridge.
            Json disabled = state["services"][0];
            disabled["name"] = "Bluetooth PAN";
            disabled["device"] = "en6";
            disabled["enabled"] = false;
            state["services"].insert(state["services"].begin() + 1, disabled);
        }
        home.writeState(state);

        ProcessCommandRunner runner(home.environment());
        SystemProxy proxy(runner, home.tools().networksetup);
        QVERIFY(runTask(proxy.startProxy(port, bypass)));

        QList<QStringList> batches;
        for (const QString &service : services)
            batches.append(toolLines(SystemProxy::startArguments(service, port, bypass)));
        compareBatches(home.journal(), batches);
        // A literal line, because the batches above are built by the same function that the code
        // under test uses.
        QVERIFY(home.journal().contains(
            QStringLiteral("networksetup -setwebproxy Wi-Fi 127.0.0.1 ") + QString::number(port)));

        for (const QString &service : services) {
            const Json entry = home.service(service.toStdString());
            for (const char *key : {"webProxy", "secureWebProxy", "socksProxy"})
                QCOMPARE(entry[key], proxySetting(true, "127.0.0.1", port));
            const Json expectedBypass = bypassArgument.isEmpty()
                                            ? Json::array()
                                            : Json::array({bypassArgument.toStdString()});
            QCOMPARE(entry["bypassDomains"], expectedBypass);
        }
        // These are the values of a service that was never configured, so no command reached the
        // disabled one.
        if (withDisabledService)
            QCOMPARE(home.service("Bluetooth PAN")["webProxy"], proxySetting(false, "", 0));
    }

    void stopProxySwitchesStatesOffAndKeepsServers()
    {
        StandinHome home;
        ProcessCommandRunner runner(home.environment());
        SystemProxy proxy(runner, home.tools().networksetup);
        QVERIFY(runTask(proxy.startProxy(7890, {QStringLiteral("localhost")})));
        // Drops the start's commands, so that the journal begins with the stop's own listing, as
        // compareBatches requires.
        home.clearJournal();

        QVERIFY(runTask(proxy.stopProxy()));

        compareBatches(
            home.journal(),
            {toolLines(SystemProxy::stopArguments(QStringLiteral("Wi-Fi"))),
             toolLines(SystemProxy::stopArguments(QStringLiteral("Thunderbolt Bridge")))});
        // The bypass list is cleared by passing an empty argument; leaving the argument out would
        // be a different command.
        QVERIFY(home.journal().contains(
            QStringLiteral("networksetup -setproxybypassdomains Wi-Fi ''")));
        for (const char *service : {"Wi-Fi", "Thunderbolt Bridge"}) {
            const Json entry = home.service(service);
            for (const char *key : {"webProxy", "secureWebProxy", "socksProxy"})
                QCOMPARE(entry[key], proxySetting(false, "127.0.0.1", 7890));
            QCOMPARE(entry["autoProxyEnabled"], Json(false));
            QCOMPARE(entry["bypassDomains"], Json::array());
        }
    }

    // The recording runner notes commands as they are started and runs no process, so here the
    // order within a service can be compared exactly.
    void commandsOfOneServiceAreStartedInOrder()
    {
        RecordingCommandRunner runner;
        // The listing holds each kind of line to pass over: the heading, a service marked with an
        // asterisk and a blank line. Only Wi-Fi and LAN remain, and every other command succeeds
        // with no output.
        runner.setHandler([](const QString &, const QStringList &arguments) {
            if (arguments.value(0) == QLatin1String("-listallnetworkservices"))
                return CommandResult{0,
                                     QStringLiteral("An asterisk (*) denotes that a network "
                                                    "service is disabled.\nWi-Fi\n*Old\n\nLAN\n"),
                                     {}};
            return CommandResult{0, {}, {}};
        });
        SystemProxy proxy(runner, QStringLiteral("/usr/sbin/networksetup"));
        QVERIFY(runTask(proxy.startProxy(7890, {})));

        QList<RecordedCommand> expected{{QStringLiteral("/usr/sbin/networksetup"),
                                         {QStringLiteral("-listallnetworkservices")}}};
        for (const QString &service : {QStringLiteral("Wi-Fi"), QStringLiteral("LAN")}) {
            for (const QStringList &arguments : SystemProxy::startArguments(service, 7890, {}))
                expected.append({QStringLiteral("/usr/sbin/networksetup"), arguments});
        }
        QCOMPARE(runner.commands(), expected);
    }

    void failingToolsReportFailure_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("a service rejects its changes") << QStringLiteral("reject");
        QTest::newRow("the listing fails") << QStringLiteral("listing");
        QTest::newRow("the tool is missing") << QStringLiteral("missing");
    }

    void failingToolsReportFailure()
    {
        QFETCH(QString, failure);
        StandinHome home;
        Json state = StandinHome::defaultState();
        // Matters only in the "reject" row; in the other two no command gets as far as a service.
        state["services"][1]["rejectsChanges"] = true;
        home.writeState(state);

        ProcessCommandRunner runner(home.environment());
        RecordingCommandRunner failingListing;
        // Answers every command with exit code 1, so the listing, which comes first, already
        // fails.
        failingListing.setHandler([](const QString &, const QStringList &) {
            return CommandResult{1, {}, QStringLiteral("** Error: The parameters were not valid.")};
        });
        QString tool = home.tools().networksetup;
        CommandRunner *used = &runner;
        if (failure == QLatin1String("listing"))
            used = &failingListing;
        if (failure == QLatin1String("missing"))
            tool = home.path() + QStringLiteral("/no-such-networksetup");

        SystemProxy proxy(*used, tool);
        // Failures come back as false and not as an exception, whether a tool reports an error or
        // cannot be started.
        QCOMPARE(runTask(proxy.startProxy(7890, {})), false);
        QCOMPARE(runTask(proxy.stopProxy()), false);

        if (failure == QLatin1String("reject")) {
            // The service that accepted its changes keeps them; the other is untouched.
            QCOMPARE(home.service("Wi-Fi")["webProxy"], proxySetting(false, "127.0.0.1", 7890));
            QCOMPARE(home.service("Thunderbolt Bridge")["webProxy"], proxySetting(false, "", 0));
        }
    }
};

QTEST_GUILESS_MAIN(TestSystemProxy)
#include "tst_system_proxy.moc"
