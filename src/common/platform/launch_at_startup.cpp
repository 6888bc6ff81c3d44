/*
 * Chooses at compile time how the application registers for launch at login, and derives the file
 * names for that registration from the application's name.
 */
#include "common/platform/launch_at_startup.h"

#include "common/platform/launch_agent_entry.h"
#include "common/platform/xdg_autostart_entry.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {
// A file-name-safe identifier made from the application's name.
QString identifierFor(const QString &appName)
{
    // Lowercasing comes first, as capitals would otherwise be removed: "My App 2" becomes
    // "myapp2". A name with no allowed character, such as one wholly in Cyrillic, falls back to
    // the fixed identifier.
    static const QRegularExpression unsafe(QStringLiteral("[^a-z0-9._-]"));
    QString id = appName.toLower().remove(unsafe);
    return id.isEmpty() ? QStringLiteral("tavrix") : id;
}
} // namespace

std::unique_ptr<LaunchAtStartup> LaunchAtStartup::platformDefault(const QString &appName,
                                                                  const QString &executablePath)
{
#ifdef Q_OS_MACOS
    return std::make_unique<LaunchAgentEntry>(
        QDir::homePath() + QStringLiteral("/Library/LaunchAgents"),
        QStringLiteral("app.") + identifierFor(appName), executablePath);
#else
    // The generic locations carry no subfolder of the application's own, which the desktop's
    // shared autostart, applications and icons folders need.
    const QString configDir =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return std::make_unique<XdgAutostartEntry>(
        configDir + QStringLiteral("/autostart"), identifierFor(appName), appName, executablePath,
        XdgAutostartEntry::Launcher{dataDir + QStringLiteral("/applications"),
                                    dataDir + QStringLiteral("/icons"),
                                    QStringLiteral(":/assets/images/icon.png"),
                                    QStringLiteral(":/assets/images/icon_light.png")});
#endif
}
