#pragma once

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <chrono>
#include <stdexcept>

// What a finished child process left behind.
struct CommandResult {
    int exitCode = -1;
    QString standardOutput;
    QString standardError;

    bool succeeded() const { return exitCode == 0; }
    bool operator==(const CommandResult &) const = default;
};

// The child process could not be started, or did not end within its time limit.
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs command-line tools as child processes: a program path and an argument list,
// never a shell. A run that starts always yields its result, whatever the exit code;
// callers check the exit code themselves.
class CommandRunner {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{30'000};

    virtual ~CommandRunner() = default;

    // Throws CommandError when the program cannot be started or overruns the limit.
    QCoro::Task<CommandResult> run(QString program, QStringList arguments,
                                   std::chrono::milliseconds timeout = defaultTimeout)
    {
        return execute(std::move(program), std::move(arguments), timeout);
    }

protected:
    virtual QCoro::Task<CommandResult> execute(QString program, QStringList arguments,
                                               std::chrono::milliseconds timeout) = 0;
};
