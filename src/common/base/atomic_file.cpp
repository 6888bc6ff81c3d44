#include "common/base/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <stdexcept>
#include <unistd.h>

void writeFileAtomically(const QString &path, const QByteArray &bytes, bool ownerOnly)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw std::runtime_error("Cannot create " + folder.toStdString());
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    // While open, the permissions apply to the temporary file that replaces the target.
    if (written && ownerOnly)
        written = file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A write that the file system cuts short (a full disk, a size limit) is only seen when
    // the buffer is flushed: commit() alone would replace the target with the short file.
    written = written && file.write(bytes) == bytes.size() && file.flush() && file.commit();
    if (!written)
        throw std::runtime_error("Cannot write " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
}

void removeFileIfPresent(const QString &path)
{
    QFile file(path);
    if (file.exists() && !file.remove())
        throw std::runtime_error("Cannot remove " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}
