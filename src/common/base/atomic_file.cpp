#include "common/base/atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const char *doing, const QString &path, int error)
{
    throw FileWriteError(std::string("Cannot ") + doing + " " + path.toStdString() + ": " +
                             std::strerror(error),
                         FileWriteError::kindOf(error), QFileInfo(path).absolutePath());
}

// Makes `folder` and its missing parents; 0 or the errno of the step that failed.
int makeFolder(const QByteArray &folder)
{
    if (::mkdir(folder.constData(), 0777) == 0)
        return 0;
    if (errno == EEXIST) {
        struct stat info {};
        return ::stat(folder.constData(), &info) == 0 && S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    }
    if (errno != ENOENT)
        return errno;
    const qsizetype slash = folder.lastIndexOf('/');
    if (slash <= 0)
        return ENOENT;
    if (const int error = makeFolder(folder.left(slash)))
        return error;
    return ::mkdir(folder.constData(), 0777) == 0 || errno == EEXIST ? 0 : errno;
}

// Writes `bytes` to a new file beside `path` and renames it over `path`. `mode` is the new
// file's (owner-only, or that of the file replaced); without one the process's default.
void writeBesideAndRename(const QString &path, const QByteArray &bytes, std::optional<mode_t> mode)
{
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    if (const int error = makeFolder(folder))
        fail("create the folder of", path, error);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    // Hidden and unique beside the target: on the same file system, so the rename is atomic.
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = folder + "/." + QFile::encodeName(info.fileName()) + ".new-" +
                    QByteArray::number(QRandomGenerator::global()->generate(), 16);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                    mode.value_or(0666));
        if (fd < 0 && (errno != EEXIST || attempt > 16))
            fail("write", path, errno);
    }
    const auto undo = [&](const char *doing) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.constData());
        fail(doing, path, error);
    };
    // The mode asked for, whatever the process's file creation mask took away.
    if (mode && ::fchmod(fd, *mode) != 0)
        undo("write");
    // A write cut short (a full disk, a size limit) fails here, before anything replaces the
    // target; so does a disk that cannot hold what it was given.
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0)
        undo("write");
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        fail("write", path, error);
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        fail("replace", path, error);
    }
}

} // namespace

WriteFailure FileWriteError::kindOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return WriteFailure::diskFull;
    default:
        return WriteFailure::notWritable;
    }
}

void writeFileAtomically(const QString &path, const QByteArray &bytes, bool ownerOnly)
{
    QString target = path;
    // A link is followed to the file it names, which is the one replaced.
    const QFileInfo info(path);
    if (info.isSymLink())
        target = info.symLinkTarget();
    std::optional<mode_t> mode;
    struct stat existing {};
    if (ownerOnly)
        mode = 0600;
    else if (::stat(QFile::encodeName(target).constData(), &existing) == 0 &&
             S_ISREG(existing.st_mode))
        mode = existing.st_mode & 07777;
    writeBesideAndRename(target, bytes, mode);
}

void replaceFileAtomically(const QString &path, const QByteArray &bytes)
{
    writeBesideAndRename(path, bytes, mode_t(0600));
}

void removeFileIfPresent(const QString &path)
{
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        fail("remove", path, errno);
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
