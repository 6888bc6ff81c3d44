#pragma once

#include "common/platform/macos_tool_paths.h"
#include "enum/enums.h"

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <chrono>

class CommandRunner;

// TUN needs the core executable owned by root:admin with the set-user-id bit. This
// checks for that and, when missing, asks for it through the system's administrator
// prompt. A tool that cannot be started reaches the caller as CommandError.
class CoreAuthorisation {
public:
    // The prompt waits for the user, so its run may take a while.
    static constexpr std::chrono::milliseconds promptTimeout{10 * 60 * 1000};

    CoreAuthorisation(CommandRunner &runner, MacosToolPaths tools, QString corePath);

    QCoro::Task<bool> checkIsAdmin();
    // none when the core already had the rights, success when the prompt was accepted
    // and the commands succeeded, error otherwise.
    QCoro::Task<AuthorizeCode> authorizeCore();

    // "root:admin -rwsr-xr-x" and the like, as stat prints them.
    static bool isAdminOwnership(const QString &statOutput);

    // The osascript arguments: the path travels as a script argument and reaches the
    // shell through AppleScript's "quoted form of", so no character in it can run as
    // a command.
    static QStringList authorisationArguments(const QString &corePath);

private:
    CommandRunner &m_runner;
    MacosToolPaths m_tools;
    QString m_corePath;
};
