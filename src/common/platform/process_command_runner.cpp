/*
 * Runs a program as a child process and suspends the calling coroutine until it ends or the time
 * is up. ProcessEnd merges the two ways a QProcess can end into one signal to wait on. A failed
 * start or a timeout throws CommandError, while a program that ran gives a result whatever its
 * exit code.
 */
#include "common/platform/process_command_runner.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <QCoro/QCoroSignal>

#include <memory>

namespace {
// Fires once the child has ended, whether it ran or could not be executed at all.
class ProcessEnd : public QObject {
    Q_OBJECT
public:
    explicit ProcessEnd(QProcess *process)
    {
        connect(process, &QProcess::finished, this, &ProcessEnd::ended);
        // QProcess does not emit finished when the start fails, so that error has to end the wait.
        // A crash does emit it, and is left to the connection above.
        connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                emit ended();
        });
    }

signals:
    void ended();
};
} // namespace

ProcessCommandRunner::ProcessCommandRunner(QHash<QString, QString> extraEnvironment)
    : m_extraEnvironment(std::move(extraEnvironment))
{
}

QCoro::Task<CommandResult> ProcessCommandRunner::execute(QString program, QStringList arguments,
                                                         std::chrono::milliseconds timeout)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Inserted last, so an extra variable replaces an inherited one of the same name.
    for (auto it = m_extraEnvironment.cbegin(); it != m_extraEnvironment.cend(); ++it)
        environment.insert(it.key(), it.value());
    process->setProcessEnvironment(environment);
    process->setProgram(program);
    process->setArguments(arguments);

    process->start(QIODevice::ReadOnly);
    // A start that fails at once has already sent its signal before ProcessEnd exists; waiting for
    // it would last the whole timeout.
    if (process->state() == QProcess::NotRunning)
        throw CommandError(QStringLiteral("Could not start %1: %2")
                               .arg(program, process->errorString())
                               .toStdString());
    ProcessEnd end(process.get());
    if (!co_await qCoro(&end, &ProcessEnd::ended, timeout)) {
        process->kill();
        // Gives the killed child up to a second to be reaped before the QProcess is destroyed.
        process->waitForFinished(1000);
        throw CommandError(QStringLiteral("%1 did not finish within %2 ms")
                               .arg(program)
                               .arg(timeout.count())
                               .toStdString());
    }
    if (process->error() == QProcess::FailedToStart)
        throw CommandError(QStringLiteral("Could not start %1: %2")
                               .arg(program, process->errorString())
                               .toStdString());

    CommandResult result;
    // After a crash exitCode() means nothing, so -1 marks it.
    result.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    result.standardOutput = QString::fromUtf8(process->readAllStandardOutput());
    result.standardError = QString::fromUtf8(process->readAllStandardError());
    co_return result;
}

#include "process_command_runner.moc"
