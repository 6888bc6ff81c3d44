#include "common/profiles/profile_store.h"

#include "common/base/app_path.h"
#include "common/base/common_print.h"
#include "common/profiles/profiles_log.h"
#include "common/profiles/subscription_crypto.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace {
constexpr auto kPlainFolder = "tavrix_profiles_plain";
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

[[noreturn]] void fail(const QString &message, const QString &path)
{
    throw std::runtime_error(message.toStdString() + ", path = '" + path.toStdString() + "'");
}

// The folder of plain copies sits in a shared temporary directory: it must be ours and
// closed to everyone else before anything is written into it.
void preparePrivateFolder(const QString &path)
{
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
        fail(QString::fromLocal8Bit(std::strerror(errno)), path);
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid()) {
        fail(QStringLiteral("plain copy folder is not a private folder of this user"), path);
    }
    if ((info.st_mode & 0077) != 0 && ::chmod(QFile::encodeName(path).constData(), 0700) != 0)
        fail(QString::fromLocal8Bit(std::strerror(errno)), path);
}

void writeExclusive(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        fail(QString::fromLocal8Bit(std::strerror(errno)), path);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(QFile::encodeName(path).constData());
            fail(QString::fromLocal8Bit(std::strerror(error)), path);
        }
        done += n;
    }
    ::fsync(fd);
    ::close(fd);
}
} // namespace

ProfileStore::ProfileStore(Locations locations)
    : m_locations(std::move(locations))
{
}

QString ProfileStore::profilePath(const QString &profileId) const
{
    return QDir(m_locations.profilesDir)
        .filePath(AppPath::checkedName(profileId, "profile id") + QStringLiteral(".yaml"));
}

QString ProfileStore::plainCopyDir() const
{
    return QDir(m_locations.tempDir).filePath(QString::fromLatin1(kPlainFolder));
}

void ProfileStore::writeEncrypted(const QString &profileId, const QByteArray &plain) const
{
    const QString path = profilePath(profileId);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        fail(QStringLiteral("cannot create the profiles folder"), path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(file.errorString(), path);
    file.setPermissions(kOwnerOnly);
    file.write(SubscriptionCrypto::encryptBytes(plain).toLatin1());
    if (!file.commit())
        fail(file.errorString(), path);
}

QByteArray ProfileStore::readPlain(const QString &profileId) const
{
    const QString path = profilePath(profileId);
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
    const QString folder = plainCopyDir();
    preparePrivateFolder(folder);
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
    QDir folder(plainCopyDir());
    if (folder.exists() && !folder.removeRecursively())
        CommonPrint::log(lcProfiles(),
                         QStringLiteral("[ProfileStore] cleanupAll failed: cannot remove %1")
                             .arg(folder.path()));
}
