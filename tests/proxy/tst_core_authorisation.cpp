/*
 * Checks how the core executable is found to be owned by the administrator and how that ownership
 * is obtained through the system prompt. CoreAuthorisation runs its tools through a
 * ProcessCommandRunner whose environment and tool paths come from StandinHome, which also sets the
 * prompt's outcome and keeps a journal of the commands. The core's path contains shell syntax
 * throughout, so the tests also show that it stays a single argument.
 */
#include "common/platform/process_command_runner.h"
#include "proxy/core_authorisation.h"
#include "support/run_task.h"
#include "support/standin_home.h"

#include <QtTest>

namespace {
using Json = StandinHome::Json;

// A core executable inside the test's home, under a folder whose name would run a
// command if the path ever reached a shell unquoted.
QString makeCore(const StandinHome &home)
{
    // The name mixes both kinds of quote, a semicolon and $(...), which a shell expands even
    // inside double quotes, so wrapping the path in plain quotes would not be enough.
    const QString folder = home.path() + QStringLiteral("/My Apps/x\"; touch pwned; $(id) '");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/PelmoCore");
    QFile file(path);
    // Opening creates the file, which must exist before its permissions can be set. It stays
    // empty, and the QFile closes it on return.
    file.open(QIODevice::WriteOnly);
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}
} // namespace

class TestCoreAuthorisation : public QObject {
    Q_OBJECT
private slots:
    void readsTheOwnership_data()
    {
        QTest::addColumn<QString>("statOutput");
        QTest::addColumn<bool>("admin");
        // Owner, group and the set-user-id bit must all fit. This row differs from the accepted
        // one by x in place of s, the next one by its group.
        QTest::newRow("root admin without set-user-id")
            << QStringLiteral("root:admin -rwxr-xr-x") << false;
        QTest::newRow("root wheel with set-user-id")
            << QStringLiteral("root:wheel -rwsr-xr-x") << false;
        // The trailing newline, as a command prints it, must not spoil the match.
        QTest::newRow("root admin with set-user-id")
            << QStringLiteral("root:admin -rwsr-xr-x\n") << true;
        QTest::newRow("the user's own file") << QStringLiteral("dev:staff -rwxr-xr-x") << false;
    }

    void readsTheOwnership()
    {
        QFETCH(QString, statOutput);
        QFETCH(bool, admin);
        QCOMPARE(CoreAuthorisation::isAdminOwnership(statOutput), admin);
    }

    void thePathTravelsAsAnArgumentOnly()
    {
        const QString path = QStringLiteral("/Applications/My App/x\"; rm -rf ~; \"/PelmoCore");
        const QStringList arguments = CoreAuthorisation::authorisationArguments(path);
        QCOMPARE(arguments.last(), path);
        // All arguments but the last: the path must not be pasted into the script text.
        for (const QString &argument : arguments.mid(0, arguments.size() - 1))
            QVERIFY2(!argument.contains(QLatin1String("PelmoCore")), qPrintable(argument));
        // AppleScript's "quoted form of" quotes the path for the shell when the script runs.
        QVERIFY(arguments.join(QLatin1Char(' ')).contains(QLatin1String("quoted form of")));
    }

    void authorisesOnceThroughThePrompt()
    {
        StandinHome home;
        const QString core = makeCore(home);
        ProcessCommandRunner runner(home.environment());
        CoreAuthorisation authorisation(runner, home.tools(), core);

        QCOMPARE(runTask(authorisation.checkIsAdmin()), false);
        QCOMPARE(runTask(authorisation.authorizeCore()), AuthorizeCode::success);
        QCOMPARE(runTask(authorisation.checkIsAdmin()), true);
        // The core is already authorised, so the answer is none and no second prompt appears; the
        // journal check below counts one osascript line for both calls.
        QCOMPARE(runTask(authorisation.authorizeCore()), AuthorizeCode::none);

        const QStringList journal = home.journal();
        QCOMPARE(journal.filter(QStringLiteral("osascript")).size(), 1);
        QCOMPARE(journal.first(),
                 QStringLiteral("stat -f '%Su:%Sg %Sp' ") + StandinHome::quoted(core));
        QVERIFY(!QFile::exists(home.path() + QStringLiteral("/pwned")));
    }

    void aRefusedPromptIsAnError()
    {
        StandinHome home;
        Json state = StandinHome::defaultState();
        state["adminPrompt"] = "cancel";
        // The state has to be written before the authorisation runs, as it decides how the prompt
        // ends.
        home.writeState(state);
        ProcessCommandRunner runner(home.environment());
        CoreAuthorisation authorisation(runner, home.tools(), makeCore(home));

        QCOMPARE(runTask(authorisation.authorizeCore()), AuthorizeCode::error);
        QCOMPARE(runTask(authorisation.checkIsAdmin()), false);
    }

    void aMissingCoreIsNotAdminAndAMissingToolThrows()
    {
        StandinHome home;
        ProcessCommandRunner runner(home.environment());
        CoreAuthorisation missingCore(runner, home.tools(), home.path() + QStringLiteral("/none"));
        QCOMPARE(runTask(missingCore.checkIsAdmin()), false);
        // A core that does not exist gives ordinary results, false and error, not an exception.
        QCOMPARE(runTask(missingCore.authorizeCore()), AuthorizeCode::error);

        MacosToolPaths tools = home.tools();
        // Here the core exists but the stat tool does not. Ownership cannot be determined at all,
        // so the check throws instead of answering false.
        tools.stat = home.path() + QStringLiteral("/no-such-stat");
        CoreAuthorisation missingTool(runner, tools, makeCore(home));
        QVERIFY_THROWS_EXCEPTION(CommandError, runTask(missingTool.checkIsAdmin()));
    }
};

QTEST_GUILESS_MAIN(TestCoreAuthorisation)
#include "tst_core_authorisation.moc"
