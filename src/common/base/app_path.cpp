/*
 * Derives the application's paths from four root directories by joining names onto them, without
 * creating folders or looking whether a file exists. A root may be empty when the object is built;
 * only the getters that need it throw, and the others keep working. Ids and types given by callers
 * are checked before they are joined. The process-wide object takes the standard roots on first
 * use unless others were installed before.
 */
#include "common/base/app_path.h"

#include "common/base/string_extension.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

namespace {
std::optional<AppPath> &processPath()
{
    static std::optional<AppPath> path;
    return path;
}

QString join(const QString &base, const QString &name)
{
    // QDir::filePath returns an absolute name unchanged, so the name must be relative to stay
    // under the base.
    return QDir(base).filePath(name);
}

QString runningExecutableDirectory()
{
    if (QCoreApplication::instance() != nullptr)
        return QCoreApplication::applicationDirPath();
    // Before an application object exists, the kernel's link to the running program is resolved
    // instead: /opt/app/bin/tool gives /opt/app/bin.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath())
        .absolutePath();
}
} // namespace

AppPath::AppPath(Roots roots)
    : m_roots(std::move(roots))
{
}

QString AppPath::required(const QString &root, const char *what)
{
    if (root.isEmpty())
        throw Error(std::string("The platform gave no ") + what);
    return root;
}

// Ids and names from stored or imported data become single path elements, never a way
// out of their folder.
QString AppPath::checkedName(const QString &name, const char *what)
{
    // A bad name is refused, not cleaned up, so two different ids cannot end up as the same file.
    // Only the exact names "." and ".." are special: "a..b" passes, while "../x" fails on its
    // slash.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QChar(0)))
        throw Error(std::string("Not a usable ") + what);
    return name;
}

QString AppPath::homeDirPath() const
{
    return required(m_roots.supportDirectory, "application-support directory");
}

QString AppPath::profilesPath() const
{
    return join(homeDirPath(), QStringLiteral("profiles"));
}

QString AppPath::getProfilePath(const QString &profileId) const
{
    return join(profilesPath(), checkedName(profileId, "profile id") + QStringLiteral(".yaml"));
}

QString AppPath::getProvidersFilePath(const QString &profileId, const QString &type,
                                      const QString &url) const
{
    QDir dir(join(profilesPath(), QStringLiteral("providers")));
    // The URL is hashed where the other parts are checked, because its slashes would be refused in
    // a path element.
    return dir.filePath(checkedName(profileId, "profile id") + QLatin1Char('/') +
                        checkedName(type, "provider type") + QLatin1Char('/') +
                        StringExtension::toMd5(url));
}

QString AppPath::uiPath() const
{
    return join(homeDirPath(), QStringLiteral("ui"));
}

QString AppPath::sharedPreferencesPath() const
{
    return join(homeDirPath(), QStringLiteral("shared_preferences.json"));
}

QString AppPath::lockFilePath() const
{
    return join(homeDirPath(), QStringLiteral("Tavrix.lock"));
}

QString AppPath::tempPath() const
{
    return required(m_roots.temporaryDirectory, "temporary directory");
}

QString AppPath::downloadDirPath() const
{
    return required(m_roots.downloadsDirectory, "downloads directory");
}

QString AppPath::executableDirPath() const
{
    return required(m_roots.executableDirectory, "executable directory");
}

QString AppPath::executableExtension()
{
    return {};
}

QString AppPath::corePath() const
{
    return join(executableDirPath(), QStringLiteral("PelmoCore") + executableExtension());
}

QString AppPath::scriptRunnerPath() const
{
    return join(executableDirPath(),
                QStringLiteral("tavrix-script-runner") + executableExtension());
}

AppPath::Roots AppPath::standardRoots()
{
    // Filled by position, so the order must match the fields of Roots; all four are strings and a
    // swap would still compile. Qt builds AppDataLocation from the organisation and application
    // names, which therefore have to be set before the first use.
    return Roots{
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
        QStandardPaths::writableLocation(QStandardPaths::DownloadLocation),
        QStandardPaths::writableLocation(QStandardPaths::TempLocation),
        runningExecutableDirectory(),
    };
}

const AppPath &AppPath::instance()
{
    auto &path = processPath();
    if (!path)
        path.emplace(standardRoots());
    return *path;
}

void AppPath::setInstanceRoots(Roots roots)
{
    // Works before or after the first use. Paths fetched earlier are copies and keep the old
    // roots.
    processPath().emplace(std::move(roots));
}
