/*
 * Makes a uniquely named folder for one socket on construction and removes it on destruction.
 * removeLeftOver() uses the same removal but first checks the path, which its caller supplies.
 */
#include "common/base/core_socket_folder.h"

#include <QFile>
#include <QRegularExpression>

#include <sys/stat.h>

#include <cstdlib>
#include <unistd.h>

namespace {
// "/tmp" rather than the platform's temporary folder: socket paths are short.
constexpr char kTemplate[] = "/tmp/TavrixSocket_XXXXXX";
constexpr char kSocketName[] = "core.sock";

bool isOursToRemove(const QString &folder)
{
    static const QRegularExpression shape(QStringLiteral("^/tmp/TavrixSocket_[A-Za-z0-9]{6}$"));
    if (!shape.match(folder).hasMatch())
        return false;
    struct stat info {};
    // lstat does not follow a link, so a symbolic link with a fitting name fails the directory
    // test.
    return ::lstat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid();
}

// The socket and the folder; a folder holding anything else stays.
bool removeFolder(const QString &folder)
{
    const QByteArray socket = QFile::encodeName(folder + QLatin1Char('/') + kSocketName);
    struct stat info {};
    if (::lstat(socket.constData(), &info) == 0 && S_ISSOCK(info.st_mode))
        ::unlink(socket.constData());
    // rmdir refuses a folder that is not empty, which is what keeps foreign files.
    return ::rmdir(QFile::encodeName(folder).constData()) == 0;
}
} // namespace

CoreSocketFolder::CoreSocketFolder()
{
    // mkdtemp overwrites the X's in place, so it needs this writable copy; on failure m_folder
    // stays empty.
    QByteArray folder = kTemplate;
    if (::mkdtemp(folder.data()))
        m_folder = QFile::decodeName(folder);
}

CoreSocketFolder::~CoreSocketFolder()
{
    if (!m_folder.isEmpty())
        removeFolder(m_folder);
}

QString CoreSocketFolder::socketPath() const
{
    return m_folder.isEmpty() ? QString() : m_folder + QLatin1Char('/') + kSocketName;
}

bool CoreSocketFolder::removeLeftOver(const QString &folder)
{
    return isOursToRemove(folder) && removeFolder(folder);
}
