#pragma once

#include "common/platform/command_runner.h"

#include <QHash>

// The real runner: QProcess with the application's environment plus a few extra
// variables (the stand-in tools on Linux learn the application's home this way).
class ProcessCommandRunner final : public CommandRunner {
public:
    explicit ProcessCommandRunner(QHash<QString, QString> extraEnvironment = {});

protected:
    QCoro::Task<CommandResult> execute(QString program, QStringList arguments,
                                       std::chrono::milliseconds timeout) override;

private:
    QHash<QString, QString> m_extraEnvironment;
};
