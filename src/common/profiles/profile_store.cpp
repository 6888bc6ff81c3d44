#include "common/profiles/profile_store.h"

#include "common/base/app_path.h"
#include "common/base/atomic_file.h"
#include "common/base/common_print.h"
#include "common/profiles/profiles_log.h"
#include "common/profiles/subscription_crypto.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <unistd.h>
#include <utility>

namespace {
constexpr auto kPlainFolder = "tavrix_profiles_plain";
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

[[noreturn]] void fail(const QString &message, const QString &path)
{
    throw std::runtime_error(message.toStdString() + ", path = '" + path.toStdString() + "'");
}

// Whether path is a folder of this user, itself and not through a link.
bool isOwnFolder(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid();
}

// The folder of plain copies: ours and closed to everyone else before anything is written
// into it. Anything else found at its name (a link, a file, someone else's folder) is left
// alone, and a fresh folder of a unique name is made beside it instead.
QString preparePrivateFolder(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        fail(QString::fromLocal8Bit(std::strerror(errno)), path);
    if (isOwnFolder(path)) {
        if (::chmod(name.constData(), 0700) != 0)
            fail(QString::fromLocal8Bit(std::strerror(errno)), path);
        return path;
    }
    QByteArray unique = name + ".XXXXXX";
    if (!::mkdtemp(unique.data()))
        fail(QString::fromLocal8Bit(std::strerror(errno)), path);
    CommonPrint::log(lcProfiles(),
                     QStringLiteral("[ProfileStore] plain copy folder is not ours, using %1")
                         .arg(QFile::decodeName(unique)));
    return QFile::decodeName(unique);
}

// What tells one file from another at a path: a file written again (or replaced) has a new
// change time, and a replaced one a new inode.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp &other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

std::optional<FileStamp> stampOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
#ifdef __APPLE__
    return FileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtimespec, info.st_ctimespec};
#else
    return FileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
#endif
}

void writeExclusive(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        fail(QString::fromLocal8Bit(std::strerror(errno)), path);
    if (!writeAll(fd, bytes)) {
        const int error = errno;
        ::close(fd);
        ::unlink(QFile::encodeName(path).constData());
        fail(QString::fromLocal8Bit(std::strerror(error)), path);
    }
    ::fsync(fd);
    ::close(fd);
}
} // namespace

struct ProfileStore::LastWritten {
    std::mutex mutex;
    QString path;
    FileStamp stamp;
    QByteArray plain;
};

ProfileStore::ProfileStore(Locations locations)
    : m_locations(std::move(locations))
    , m_lastWritten(std::make_shared<LastWritten>())
{
}

std::optional<QByteArray> ProfileStore::takeLastWritten(const QString &path) const
{
    const std::optional<FileStamp> stamp = stampOf(path);
    const std::lock_guard lock(m_lastWritten->mutex);
    if (m_lastWritten->path.isEmpty() || m_lastWritten->path != path || !stamp ||
        !(*stamp == m_lastWritten->stamp))
        return std::nullopt;
    // Handed over once: a later read decrypts the file.
    m_lastWritten->path.clear();
    return std::exchange(m_lastWritten->plain, QByteArray());
}

QString ProfileStore::profilePath(const QString &profileId) const
{
    return QDir(m_locations.profilesDir)
        .filePath(AppPath::checkedName(profileId, "profile id") + QStringLiteral(".yaml"));
}

QString ProfileStore::plainCopyDir() const
{
    return QDir(m_locations.scratchDir).filePath(QString::fromLatin1(kPlainFolder));
}

void ProfileStore::writeEncrypted(const QString &profileId, const QByteArray &plain) const
{
    const QString path = profilePath(profileId);
    {
        // Whatever happens to this write, the text kept from an earlier one is no longer news.
        const std::lock_guard lock(m_lastWritten->mutex);
        m_lastWritten->path.clear();
        m_lastWritten->plain = QByteArray();
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        fail(QStringLiteral("cannot create the profiles folder"), path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(file.errorString(), path);
    file.setPermissions(kOwnerOnly);
    // A profile may be megabytes: its Base64 is written a part at a time (parts of a multiple
    // of three bytes encode as the whole does) instead of held beside the ciphertext.
    const QByteArray sealed = SubscriptionCrypto::seal(plain);
    constexpr qsizetype kPart = qsizetype(3) * 64 * 1024;
    for (qsizetype at = 0; at < sealed.size(); at += kPart) {
        const QByteArray part =
            QByteArray::fromRawData(sealed.constData() + at, std::min(kPart, sealed.size() - at))
                .toBase64();
        // A write cut short shows only in the count and at the flush; commit() would take the
        // short file for the profile.
        if (file.write(part) != part.size())
            fail(file.errorString(), path);
    }
    if (!file.flush() || !file.commit())
        fail(file.errorString(), path);
    if (const std::optional<FileStamp> stamp = stampOf(path)) {
        const std::lock_guard lock(m_lastWritten->mutex);
        m_lastWritten->path = path;
        m_lastWritten->stamp = *stamp;
        m_lastWritten->plain = plain;
    }
}

QByteArray ProfileStore::readPlain(const QString &profileId) const
{
    const QString path = profilePath(profileId);
    if (std::optional<QByteArray> written = takeLastWritten(path))
        return std::move(*written);
    QFile file(path);
    if (!file.exists())
        fail(QStringLiteral("profile not found"), path);
    if (!file.open(QIODevice::ReadOnly))
        fail(file.errorString(), path);
    return decryptOrPassthrough(file.readAll());
}

QString ProfileStore::decryptToTemp(const QString &profileId) const
{
    const QByteArray plain = readPlain(profileId);
    const QString folder = preparePrivateFolder(plainCopyDir());
    const qint64 micros = QDateTime::currentMSecsSinceEpoch() * 1000;
    QString path;
    // Two reads in the same microsecond still get their own copy.
    for (qint64 stamp = micros;; ++stamp) {
        path = QDir(folder).filePath(profileId + QLatin1Char('.') + QString::number(stamp) +
                                     QStringLiteral(".yaml"));
        if (!QFileInfo::exists(path))
            break;
    }
    writeExclusive(path, plain);
    return path;
}

QByteArray ProfileStore::decryptOrPassthrough(const QByteArray &bytes)
{
    return SubscriptionCrypto::tryDecrypt(bytes).value_or(bytes);
}

void ProfileStore::cleanup(const QString &path) const
{
    QFile file(path);
    if (file.exists() && !file.remove())
        CommonPrint::log(
            lcProfiles(),
            QStringLiteral("[ProfileStore] cleanup(%1) failed: %2").arg(path, file.errorString()));
}

void ProfileStore::cleanupAll() const
{
    // Our folder and the unique ones made beside it; only folders of ours, never through a
    // link (the links inside are removed, not followed).
    const QString main = QString::fromLatin1(kPlainFolder);
    const QStringList names =
        QDir(m_locations.scratchDir)
            .entryList({main, main + QStringLiteral(".*")},
                       QDir::Dirs | QDir::Files | QDir::System | QDir::Hidden);
    for (const QString &name : names) {
        const QString path = QDir(m_locations.scratchDir).filePath(name);
        if (!isOwnFolder(path)) {
            CommonPrint::log(
                lcProfiles(),
                QStringLiteral("[ProfileStore] cleanupAll leaves %1: not our folder").arg(path));
            continue;
        }
        if (!QDir(path).removeRecursively())
            CommonPrint::log(
                lcProfiles(),
                QStringLiteral("[ProfileStore] cleanupAll failed: cannot remove %1").arg(path));
    }
}
