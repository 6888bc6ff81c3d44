/*
 * Hands out tool paths fixed by build macros, and passes the home directory through the
 * environment only in builds that define TAVRIX_MACOS_STANDINS.
 */
#include "common/platform/macos_tool_paths.h"

MacosToolPaths MacosToolPaths::platformDefault()
{
    return {QStringLiteral(TAVRIX_NETWORKSETUP_PATH), QStringLiteral(TAVRIX_ROUTE_PATH),
            QStringLiteral(TAVRIX_OSASCRIPT_PATH), QStringLiteral(TAVRIX_STAT_PATH)};
}

QHash<QString, QString> MacosToolPaths::environmentFor(const QString &homeDirPath)
{
#ifdef TAVRIX_MACOS_STANDINS
    return {{standInHomeVariable(), homeDirPath}};
#else
    Q_UNUSED(homeDirPath)
    return {};
#endif
}
