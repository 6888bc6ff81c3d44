/*
 * Notes each command line before the handler answers, so a command whose handler throws is still
 * in the list.
 */
#include "common/platform/recording_command_runner.h"

QCoro::Task<CommandResult> RecordingCommandRunner::execute(QString program, QStringList arguments,
                                                           std::chrono::milliseconds)
{
    m_commands.append({program, arguments});
    if (!m_handler)
        co_return CommandResult{0, {}, {}};
    co_return m_handler(program, arguments);
}
