/*
 * Brings the dashboard folder to the shipped version in stages that leave the old files alone
 * until the version check has failed. initializeUI() compares the marker with the version and, on
 * a mismatch, clears the folder and hands the unpacking to a worker thread. There the archive is
 * read into memory, extracted into a scratch folder, copied into the dashboard folder and marked.
 * Helpers report trouble by throwing through fail(); the worker turns the exception into text, and
 * initializeUI() throws it again on its own side.
 */
#include "common/platform/ui_manager.h"

#include "common/base/atomic_file.h"
#include "common/base/common_print.h"
#include "common/platform/platform_log.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QCoro/QCoroFuture>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace {
[[noreturn]] void fail(const QString &message)
{
    // The text is stored as UTF-8, which unpackReportingFailure() relies on when it reads what()
    // back with fromUtf8(), so non-ASCII paths survive the trip.
    throw std::runtime_error(message.toStdString());
}

// Creates (or truncates) a file of ours, owner-only, refusing to go through a link.
void writeOwnerOnly(const QString &path, const QByteArray &content)
{
    // O_NOFOLLOW makes the open fail when the last path component is a link; it does not cover
    // links in parent folders.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        fail(QStringLiteral("Cannot write %1: %2")
                 .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    if (!writeAll(fd, content)) {
        // close() may change errno, so the reason for the failed write is kept first.
        const int error = errno;
        ::close(fd);
        fail(QStringLiteral("Cannot write %1: %2")
                 .arg(path, QString::fromLocal8Bit(std::strerror(error))));
    }
    // The mode given to open() counts only for a newly created file, so an existing file that was
    // merely truncated gets its permissions set here.
    const bool private_ = ::fchmod(fd, 0600) == 0;
    // close() stands first in the condition so that the descriptor is closed even when fchmod()
    // failed; its own result matters because a write error can surface that late.
    if (::close(fd) != 0 || !private_)
        fail(QStringLiteral("Cannot write %1").arg(path));
}

QFileInfoList entriesOf(const QString &folder)
{
    // Hidden brings in dot files such as the marker, and System brings in broken links and special
    // files, so a folder counts as empty only when nothing at all is in it.
    return QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
}

// The path inside root that an archive entry names, or empty when it would leave root.
QString containedPath(const QString &root, const QString &entryName)
{
    if (entryName.isEmpty() || QDir::isAbsolutePath(entryName) ||
        entryName.startsWith(QLatin1Char('\\')))
        return {};
    const QString rootPath = QDir::cleanPath(root);
    // cleanPath() resolves ".." in the text alone, without looking at the disk. With root "/a/ui",
    // the entry "x/../../b" becomes "/a/b" and is refused. The slash added to the prefix below
    // matters too: "../ui2/f" becomes "/a/ui2/f", which starts with "/a/ui" but not with "/a/ui/".
    QString target = QDir::cleanPath(rootPath + QLatin1Char('/') + entryName);
    if (!target.startsWith(rootPath + QLatin1Char('/')))
        return {};
    return target;
}

void unpackInto(const QString &uiPath, const QString &scratchPath, const QString &assetPath)
{
    if (!QDir().mkpath(uiPath))
        fail(QStringLiteral("Cannot create %1").arg(uiPath));

    QFile asset(assetPath);
    if (!asset.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot read %1: %2").arg(assetPath, asset.errorString()));
    const QByteArray bytes = asset.readAll();

    // A fresh folder only we can enter: nothing can be planted in it or in its place.
    if (!QDir().mkpath(scratchPath))
        fail(QStringLiteral("Cannot create %1").arg(scratchPath));
    // mkdtemp() writes the chosen name over the six X characters in this buffer, so the buffer
    // must be writable and afterwards holds the real path.
    QByteArray pattern =
        QFile::encodeName(QDir(scratchPath).filePath(QStringLiteral("ui_extract_XXXXXX")));
    if (!::mkdtemp(pattern.data()))
        fail(QStringLiteral("Cannot create a folder in %1: %2")
                 .arg(scratchPath, QString::fromLocal8Bit(std::strerror(errno))));
    const QString scratch = QFile::decodeName(pattern);

    try {
        UiManager::extractArchive(bytes, scratch);
        const QFileInfoList top = entriesOf(scratch);
        // An archive whose files all sit in one top folder loses that level: "dist/index.html"
        // ends up as "index.html" in uiPath. With two or more top entries, or a lone file, the
        // scratch folder is copied as it is.
        const bool singleFolder =
            top.size() == 1 && top.first().isDir() && !top.first().isSymLink();
        UiManager::copyDirectory(singleFolder ? top.first().filePath() : scratch, uiPath);
        writeFileAtomically(QDir(uiPath).filePath(QStringLiteral(".ui_version")),
                            UiManager::version.toUtf8());
    } catch (...) {
        // The scratch folder is removed on failure as well as on success, before the exception
        // goes on.
        QDir(scratch).removeRecursively();
        throw;
    }
    QDir(scratch).removeRecursively();
}
QString unpackReportingFailure(const QString &uiPath, const QString &scratchPath,
                               const QString &assetPath)
{
    // An empty string means success, so the caller needs no second channel for the result.
    try {
        unpackInto(uiPath, scratchPath, assetPath);
        return {};
    } catch (const std::exception &failure) {
        return QString::fromUtf8(failure.what());
    }
}
} // namespace

UiManager::UiManager(QString uiPath, QString scratchPath, QString assetPath)
    : m_uiPath(std::move(uiPath))
    , m_scratchPath(std::move(scratchPath))
    , m_assetPath(std::move(assetPath))
{
}

QString UiManager::markerPath() const
{
    return QDir(m_uiPath).filePath(QStringLiteral(".ui_version"));
}

QCoro::Task<> UiManager::initializeUI()
{
    // Local copies go to the worker and to the last log line, so nothing after the co_await reads
    // the members.
    const QString uiPath = m_uiPath;
    const QString scratchPath = m_scratchPath;
    const QString assetPath = m_assetPath;

    // A missing folder also lists as empty and goes straight to unpacking. A folder with files but
    // no readable marker is treated like one of another version and cleared.
    if (!entriesOf(uiPath).isEmpty()) {
        QFile marker(markerPath());
        if (marker.open(QIODevice::ReadOnly)) {
            const QString content = QString::fromUtf8(marker.readAll());
            if (content.trimmed() == version) {
                CommonPrint::log(lcPlatform(),
                                 QStringLiteral("UI already up to date (v%1)").arg(version));
                co_return;
            }
            CommonPrint::log(lcPlatform(),
                             QStringLiteral("UI version mismatch: %1 -> %2").arg(content, version));
        }
        // A failed clearing does not stop the run: copyDirectory() replaces files of the same
        // name, while leftovers with other names stay.
        clearUI();
    }

    CommonPrint::log(lcPlatform(), QStringLiteral("Extracting UI from assets..."));
    // Exceptions do not cross QtConcurrent unchanged; the worker hands back the text.
    QFuture<QString> unpacking =
        QtConcurrent::run(&unpackReportingFailure, uiPath, scratchPath, assetPath);
    const QString error = co_await unpacking;
    if (!error.isEmpty()) {
        CommonPrint::log(lcPlatform(), QStringLiteral("Error extracting UI: ") + error);
        fail(error);
    }
    CommonPrint::log(lcPlatform(),
                     QStringLiteral("UI extracted successfully to: %1 (v%2)").arg(uiPath, version));
}

void UiManager::clearUI() const
{
    QDir folder(m_uiPath);
    if (!folder.exists())
        return;
    if (folder.removeRecursively())
        CommonPrint::log(lcPlatform(), QStringLiteral("UI cleared successfully"));
    else
        CommonPrint::log(lcPlatform(),
                         QStringLiteral("Error clearing UI: cannot delete everything in ") +
                             m_uiPath);
}

void UiManager::extractArchive(const QByteArray &zipBytes, const QString &targetDir)
{
    QBuffer buffer;
    buffer.setData(zipBytes);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip))
        fail(QStringLiteral("The archive is damaged (zip error %1)").arg(zip.getZipError()));

    // The loop ends both after the last entry and on an error in moving to the next, so the zip
    // error is checked once more behind it.
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        const QString name = zip.getCurrentFileName();
        const QString target = containedPath(targetDir, name);
        if (target.isEmpty())
            fail(QStringLiteral("The archive entry %1 lies outside the target folder").arg(name));

        // Zip archives mark a folder entry by a trailing slash; it has no content to read.
        if (name.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(target))
                fail(QStringLiteral("Cannot create %1").arg(target));
            continue;
        }
        // An archive may list a file without listing its folder first.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            fail(QStringLiteral("Cannot create the folder of %1").arg(target));

        QuaZipFile entry(&zip);
        if (!entry.open(QIODevice::ReadOnly))
            fail(QStringLiteral("Cannot read the archive entry %1 (zip error %2)")
                     .arg(name)
                     .arg(entry.getZipError()));
        const QByteArray content = entry.readAll();
        entry.close();
        // The checksum is compared when the entry is closed, so the error is read after close()
        // and before anything is written to disk.
        if (entry.getZipError() != UNZ_OK)
            fail(QStringLiteral("The archive entry %1 is damaged (zip error %2)")
                     .arg(name)
                     .arg(entry.getZipError()));

        writeOwnerOnly(target, content);
    }
    if (zip.getZipError() != UNZ_OK)
        fail(QStringLiteral("The archive is damaged (zip error %1)").arg(zip.getZipError()));
}

void UiManager::copyDirectory(const QString &source, const QString &target)
{
    for (const QFileInfo &entry : entriesOf(source)) {
        const QString destination = QDir(target).filePath(entry.fileName());
        // Links are sorted out first because isDir() and isFile() answer for the link's target.
        if (entry.isSymLink())
            continue;
        if (entry.isDir()) {
            // mkpath() also succeeds for a folder that already exists, so the source tree merges
            // into the target.
            if (!QDir().mkpath(destination))
                fail(QStringLiteral("Cannot create %1").arg(destination));
            copyDirectory(entry.filePath(), destination);
        } else if (entry.isFile()) {
            QFile source(entry.filePath());
            if (!source.open(QIODevice::ReadOnly))
                fail(QStringLiteral("Cannot read %1: %2")
                         .arg(entry.filePath(), source.errorString()));
            // The source is read before the destination is unlinked, so a source that cannot be
            // opened leaves the old file in place. A folder at the destination makes unlink() fail
            // and ends the copy.
            const QByteArray content = source.readAll();
            // A link or anything else at the destination is replaced, never written through.
            if (::unlink(QFile::encodeName(destination).constData()) != 0 && errno != ENOENT)
                fail(QStringLiteral("Cannot replace %1").arg(destination));
            writeOwnerOnly(destination, content);
        }
    }
}
