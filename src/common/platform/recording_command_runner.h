#pragma once

#include "common/platform/command_runner.h"

#include <QList>

#include <functional>

struct RecordedCommand {
    QString program;
    QStringList arguments;

    bool operator==(const RecordedCommand &) const = default;
};

// Test double of CommandRunner: records every command line and answers through a
// handler (exit code 0 and no output when none is set). A handler may throw
// CommandError to act as a program that cannot be started.
class RecordingCommandRunner final : public CommandRunner {
public:
    using Handler =
        std::function<CommandResult(const QString &program, const QStringList &arguments)>;

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    const QList<RecordedCommand> &commands() const { return m_commands; }
    void clear() { m_commands.clear(); }

protected:
    QCoro::Task<CommandResult> execute(QString program, QStringList arguments,
                                       std::chrono::milliseconds timeout) override;

private:
    Handler m_handler;
    QList<RecordedCommand> m_commands;
};
