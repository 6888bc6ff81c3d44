#include "common/platform/ui_manager.h"

#include "common/base/atomic_file.h"
#include "common/base/common_print.h"
#include "common/platform/platform_log.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QCoro/QCoroFuture>

#include <stdexcept>

namespace {
[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

QFileInfoList entriesOf(const QString &folder)
{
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
    QString target = QDir::cleanPath(rootPath + QLatin1Char('/') + entryName);
    if (!target.startsWith(rootPath + QLatin1Char('/')))
        return {};
    return target;
}

void unpackInto(const QString &uiPath, const QString &tempPath, const QString &assetPath)
{
    if (!QDir().mkpath(uiPath))
        fail(QStringLiteral("Cannot create %1").arg(uiPath));

    QFile asset(assetPath);
    if (!asset.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot read %1: %2").arg(assetPath, asset.errorString()));
    const QByteArray bytes = asset.readAll();

    const QString scratch = QDir(tempPath).filePath(
        QStringLiteral("ui_extract_") + QString::number(QDateTime::currentMSecsSinceEpoch()));
    if (!QDir().mkpath(scratch))
        fail(QStringLiteral("Cannot create %1").arg(scratch));
    QFile::setPermissions(scratch,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    try {
        UiManager::extractArchive(bytes, scratch);
        const QFileInfoList top = entriesOf(scratch);
        const bool singleFolder =
            top.size() == 1 && top.first().isDir() && !top.first().isSymLink();
        UiManager::copyDirectory(singleFolder ? top.first().filePath() : scratch, uiPath);
        writeFileAtomically(QDir(uiPath).filePath(QStringLiteral(".ui_version")),
                            UiManager::version.toUtf8());
    } catch (...) {
        QDir(scratch).removeRecursively();
        throw;
    }
    QDir(scratch).removeRecursively();
}
QString unpackReportingFailure(const QString &uiPath, const QString &tempPath,
                               const QString &assetPath)
{
    try {
        unpackInto(uiPath, tempPath, assetPath);
        return {};
    } catch (const std::exception &failure) {
        return QString::fromUtf8(failure.what());
    }
}
} // namespace

UiManager::UiManager(QString uiPath, QString tempPath, QString assetPath)
    : m_uiPath(std::move(uiPath))
    , m_tempPath(std::move(tempPath))
    , m_assetPath(std::move(assetPath))
{
}

QString UiManager::markerPath() const
{
    return QDir(m_uiPath).filePath(QStringLiteral(".ui_version"));
}

QCoro::Task<> UiManager::initializeUI()
{
    const QString uiPath = m_uiPath;
    const QString tempPath = m_tempPath;
    const QString assetPath = m_assetPath;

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
        clearUI();
    }

    CommonPrint::log(lcPlatform(), QStringLiteral("Extracting UI from assets..."));
    // Exceptions do not cross QtConcurrent unchanged; the worker hands back the text.
    // The future is made before the co_await: GCC 12 destroys a capturing lambda
    // twice when it is a temporary of the awaited expression.
    QFuture<QString> unpacking =
        QtConcurrent::run(&unpackReportingFailure, uiPath, tempPath, assetPath);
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

    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        const QString name = zip.getCurrentFileName();
        const QString target = containedPath(targetDir, name);
        if (target.isEmpty())
            fail(QStringLiteral("The archive entry %1 lies outside the target folder").arg(name));

        if (name.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(target))
                fail(QStringLiteral("Cannot create %1").arg(target));
            continue;
        }
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            fail(QStringLiteral("Cannot create the folder of %1").arg(target));

        QuaZipFile entry(&zip);
        if (!entry.open(QIODevice::ReadOnly))
            fail(QStringLiteral("Cannot read the archive entry %1 (zip error %2)")
                     .arg(name)
                     .arg(entry.getZipError()));
        const QByteArray content = entry.readAll();
        entry.close();
        if (entry.getZipError() != UNZ_OK)
            fail(QStringLiteral("The archive entry %1 is damaged (zip error %2)")
                     .arg(name)
                     .arg(entry.getZipError()));

        QFile file(target);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(content) != content.size())
            fail(QStringLiteral("Cannot write %1: %2").arg(target, file.errorString()));
    }
    if (zip.getZipError() != UNZ_OK)
        fail(QStringLiteral("The archive is damaged (zip error %1)").arg(zip.getZipError()));
}

void UiManager::copyDirectory(const QString &source, const QString &target)
{
    for (const QFileInfo &entry : entriesOf(source)) {
        const QString destination = QDir(target).filePath(entry.fileName());
        if (entry.isSymLink())
            continue;
        if (entry.isDir()) {
            if (!QDir().mkpath(destination))
                fail(QStringLiteral("Cannot create %1").arg(destination));
            copyDirectory(entry.filePath(), destination);
        } else if (entry.isFile()) {
            if (QFile::exists(destination) && !QFile::remove(destination))
                fail(QStringLiteral("Cannot replace %1").arg(destination));
            if (!QFile::copy(entry.filePath(), destination))
                fail(QStringLiteral("Cannot copy %1 to %2").arg(entry.filePath(), destination));
        }
    }
}
