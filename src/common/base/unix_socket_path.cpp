#include "common/base/unix_socket_path.h"

#include <QFile>

#include <cstdlib>

namespace {
QString makeSocketPath()
{
    // "/tmp" rather than the platform's temporary folder: socket paths are short.
    QByteArray folder = "/tmp/TavrixSocket_XXXXXX";
    if (!::mkdtemp(folder.data()))
        return {};
    return QFile::decodeName(folder) + QStringLiteral("/core.sock");
}
} // namespace

QString unixSocketPath()
{
    static const QString path = makeSocketPath();
    return path;
}
