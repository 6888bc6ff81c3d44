/*
 * Runs a program as a coroutine and collects its exit code and output. A program that does not
 * start or finish in time raises CommandError, whereas a crash or a non-zero exit code is an
 * ordinary result for the caller to judge.
 */
#include "common/process_command_runner.h"

#include <QCoro/QCoroProcess>
#include <QCoro/QCoroSignal>
#include <QProcess>
#include <QProcessEnvironment>

#include <memory>

ProcessCommandRunner::ProcessCommandRunner(QHash<QString, QString> extraEnvironment)
    : m_extraEnvironment(std::move(extraEnvironment))
{
}

QCoro::Task<CommandResult> ProcessCommandRunner::run(QString program, QStringList arguments,
                                                     std::chrono::milliseconds timeout)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An extra variable replaces an inherited one of the same name.
    for (auto it = m_extraEnvironment.cbegin(); it != m_extraEnvironment.cend(); ++it)
        environment.insert(it.key(), it.value());
    process->setProcessEnvironment(environment);
    process->setProgram(program);
    process->setArguments(arguments);

    process->start(QIODevice::ReadOnly);
    // The limit applies to starting and to finishing separately, so a run can last nearly twice
    // the timeout.
    if (!co_await qCoro(*process).waitForStarted(timeout)) {
        throw CommandError(QStringLiteral("Could not start %1: %2")
                               .arg(program, process->errorString())
                               .toStdString());
    }
    // A short-lived program may have ended already; its finished signal would then not come again.
    if (process->state() != QProcess::NotRunning) {
        // Waiting on the signal rather than waitForFinished(): a crashed child still
        // finishes, and that must not read as a time-out.
        const auto finished = co_await qCoro(process.get(), &QProcess::finished, timeout);
        if (!finished) {
            process->kill();
            // Reaps the killed child before the QProcess is destroyed, blocking this thread for at
            // most a second.
            process->waitForFinished(1000);
            throw CommandError(QStringLiteral("%1 did not finish within %2 ms")
                                   .arg(program)
                                   .arg(timeout.count())
                                   .toStdString());
        }
    }

    CommandResult result;
    // A crashed child has no meaningful exit code, hence -1.
    result.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    result.standardOutput = QString::fromUtf8(process->readAllStandardOutput());
    result.standardError = QString::fromUtf8(process->readAllStandardError());
    co_return result;
}
