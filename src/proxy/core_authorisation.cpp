/*
 * Finds out whether the core binary belongs to root with its set-id bit on, and if not, asks macOS
 * for administrator rights to make it so. Both steps run external tools through CommandRunner.
 * authorizeCore() calls checkIsAdmin() first, so a core that is already set up causes no prompt.
 */
#include "proxy/core_authorisation.h"

#include "common/base/common_print.h"
#include "common/platform/command_runner.h"
#include "proxy/proxy_log.h"

CoreAuthorisation::CoreAuthorisation(CommandRunner &runner, MacosToolPaths tools, QString corePath)
    : m_runner(runner)
    , m_tools(std::move(tools))
    , m_corePath(std::move(corePath))
{
}

bool CoreAuthorisation::isAdminOwnership(const QString &statOutput)
{
    const QString text = statOutput.trimmed();
    // For example, "root:admin -rwsr-sr-x" passes, while "root:admin -rwxr-xr-x" fails for want of
    // the s.
    return text.startsWith(QLatin1String("root:admin")) && text.contains(QLatin1String("rws"));
}

QStringList CoreAuthorisation::authorisationArguments(const QString &corePath)
{
    // The path travels as an argument after the script and is quoted there, so spaces in it do not
    // split the shell command. It must stay last, where osascript expects the script's arguments.
    return {
        QStringLiteral("-e"),
        QStringLiteral("on run argv"),
        QStringLiteral("-e"),
        QStringLiteral("set corePath to quoted form of (item 1 of argv)"),
        QStringLiteral("-e"),
        QStringLiteral("do shell script \"chown root:admin \" & corePath & \" && chmod +sx \" & "
                       "corePath with administrator privileges"),
        QStringLiteral("-e"),
        QStringLiteral("end run"),
        corePath,
    };
}

QCoro::Task<bool> CoreAuthorisation::checkIsAdmin()
{
    const QStringList arguments{QStringLiteral("-f"), QStringLiteral("%Su:%Sg %Sp"), m_corePath};
    const CommandResult result = co_await m_runner.run(m_tools.stat, arguments);
    // A core that stat cannot read has no rights either.
    co_return result.succeeded() && isAdminOwnership(result.standardOutput);
}

QCoro::Task<AuthorizeCode> CoreAuthorisation::authorizeCore()
{
    if (co_await checkIsAdmin())
        co_return AuthorizeCode::none;
    const CommandResult result =
        co_await m_runner.run(m_tools.osascript, authorisationArguments(m_corePath), promptTimeout);
    if (result.succeeded())
        co_return AuthorizeCode::success;
    // A cancelled prompt and a failed chown or chmod both end here as the same error.
    CommonPrint::log(lcProxy(),
                     QStringLiteral("[Authorize] the administrator request ended with exit code %1")
                         .arg(result.exitCode));
    co_return AuthorizeCode::error;
}
