/*
 * Runs ProcessCommandRunner against a helper program, command_runner_child, whose first argument
 * picks what it does: echo its arguments, exit with a code, print a variable, crash or hang. A run
 * that starts and ends, even by crashing, comes back as a CommandResult, while one that cannot
 * start or overruns its limit throws CommandError.
 */
#include "common/platform/process_command_runner.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QtTest>

class TestProcessCommandRunner : public QObject {
    Q_OBJECT
private:
    // The helper is looked up beside the test executable, so both must be built into the same
    // directory.
    QString child() const
    {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/command_runner_child");
    }

private slots:
    void argumentsReachTheChildUntouched()
    {
        // Each of these would do something else if a shell saw it.
        const QStringList words{QStringLiteral("two words"),
                                QStringLiteral("$(id)"),
                                QStringLiteral("a; echo b"),
                                QStringLiteral("'\"`"),
                                QString(),
                                QStringLiteral("*")};
        ProcessCommandRunner runner;
        const CommandResult result =
            runTask(runner.run(child(), QStringList{QStringLiteral("args")} + words));
        QCOMPARE(result.exitCode, 0);
        // The child prints each argument after the mode word in brackets on a line of its own, so
        // the null QString must show up as [] and a dropped or split argument changes the text.
        QStringList expected;
        for (const QString &word : words)
            expected.append(QLatin1Char('[') + word + QLatin1Char(']'));
        QCOMPARE(result.standardOutput, expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }

    void exitCodesAndBothStreamsComeBack()
    {
        ProcessCommandRunner runner;
        const CommandResult result =
            runTask(runner.run(child(), {QStringLiteral("exit"), QStringLiteral("3")}));
        QCOMPARE(result, (CommandResult{3, QStringLiteral("out\n"), QStringLiteral("err\n")}));
        QVERIFY(!result.succeeded());
    }

    void extraEnvironmentIsPassedOn()
    {
        ProcessCommandRunner runner({{QStringLiteral("TAVRIX_HOME"), QStringLiteral("/tmp/home")}});
        const CommandResult result =
            runTask(runner.run(child(), {QStringLiteral("env"), QStringLiteral("TAVRIX_HOME")}));
        QCOMPARE(result.standardOutput, QStringLiteral("/tmp/home\n"));
    }

    void aCrashIsAFailedRun()
    {
        ProcessCommandRunner runner;
        // A crashed child leaves no exit code of its own, so the run reports -1 instead of
        // throwing.
        const CommandResult result = runTask(runner.run(child(), {QStringLiteral("crash")}));
        QCOMPARE(result.exitCode, -1);
    }

    void missingProgramsAndOverrunsThrow()
    {
        ProcessCommandRunner runner;
        QVERIFY_THROWS_EXCEPTION(CommandError,
                                 runTask(runner.run(QStringLiteral("/nonexistent/tool"), {})));
        // A hang that is not ended fails the test's own wait with another error.
        QVERIFY_THROWS_EXCEPTION(CommandError, runTask(runner.run(child(), {QStringLiteral("hang")},
                                                                  std::chrono::milliseconds(200))));
    }
};

QTEST_GUILESS_MAIN(TestProcessCommandRunner)
#include "tst_process_command_runner.moc"
