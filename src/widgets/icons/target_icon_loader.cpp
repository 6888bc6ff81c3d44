/*
 * Turns an icon's source text into a file on disk and decodes such files into images of a wanted
 * size. A load classifies the source, takes the file from the cache or downloads it, then repairs
 * an SVG in place or scales a raster file into a PNG. That PNG's name is derived from the
 * download's path and the pixel size, so a later load finds it without decoding again. Raster
 * decoding goes through one helper that checks the pixel count before it reads the pixels.
 */
#include "widgets/icons/target_icon_loader.h"

#include "common/base/atomic_file.h"
#include "common/base/string_extension.h"
#include "widgets/icons/icon_file_cache.h"
#include "widgets/widgets_log.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QJSEngine>
#include <QPainter>
#include <QQmlEngine>
#include <QSvgRenderer>

#include <algorithm>

namespace {
const QString kResizedFolder = QStringLiteral("resized_icons");

// The size is asked of the reader before decoding, and an image whose size it cannot tell is
// refused. Multiplying in 64 bits keeps huge dimensions from overflowing. Into 48 x 48, a 200 x
// 100 image becomes 48 x 24 with `fit` and 48 x 48 without.
QImage readBounded(QImageReader &reader, QSize size, bool fit)
{
    if (size.isEmpty())
        return {};
    const QSize source = reader.size();
    if (!source.isValid() ||
        qint64(source.width()) * source.height() > TargetIconLoader::kMaxImagePixels)
        return {};
    reader.setScaledSize(fit ? source.scaled(size, Qt::KeepAspectRatio) : size);
    return reader.read();
}

// Removes the oldest resized files beyond the limit.
void trimResized(const QString &dir)
{
    // QDir::Time sorts newest first, so the entries from index kMaxResizedFiles on are the oldest:
    // of 1001 files just the last one goes. Reusing a PNG does not rewrite it, so its age counts
    // from when it was made.
    QFileInfoList files =
        QDir(dir).entryInfoList({QStringLiteral("*.png")}, QDir::Files, QDir::Time);
    for (qsizetype i = TargetIconLoader::kMaxResizedFiles; i < files.size(); ++i)
        QFile::remove(files[i].filePath());
}
} // namespace

TargetIconLoader::TargetIconLoader(std::shared_ptr<IconFileCache> cache, QObject *parent)
    : QObject(parent)
    , m_cache(std::move(cache))
{
    if (m_cache)
        m_resizedDir = m_cache->directory() + u'/' + kResizedFolder;
}

TargetIconLoader::~TargetIconLoader() = default;

TargetIconLoader *TargetIconLoader::create(QQmlEngine *engine, QJSEngine *)
{
    // The shared loader belongs to C++; without this mark the QML engine could delete it. The
    // fallback below has no cache, so its loads give no file, and the engine owns it as its
    // parent.
    if (TargetIconLoader *loader = processInstance()) {
        QJSEngine::setObjectOwnership(loader, QJSEngine::CppOwnership);
        return loader;
    }
    return new TargetIconLoader(nullptr, engine);
}

TargetIconLoader::Kind TargetIconLoader::kindOf(const QString &src)
{
    if (src.isEmpty())
        return Kind::None;
    if (StringExtension::getBase64(src))
        return Kind::Inline;
    if (StringExtension::isSvg(src))
        return Kind::Svg;
    return Kind::Raster;
}

QCoro::Task<std::optional<QString>> TargetIconLoader::load(const QString &src, int px) const
{
    return run(m_cache, m_resizedDir, src, px);
}

// Static and with parameters by value: the coroutine holds its own copies, so it can resume after
// the loader or the caller's string is gone.
QCoro::Task<std::optional<QString>> TargetIconLoader::run(std::shared_ptr<IconFileCache> cache,
                                                          QString resizedDir, QString src, int px)
{
    const Kind kind = kindOf(src);
    if (!cache || kind == Kind::None || kind == Kind::Inline)
        co_return std::nullopt;
    QString file;
    if (const auto cached = cache->getFromCache(src))
        file = *cached;
    else
        file = co_await cache->getSingleFile(src);
    // An SVG is scaled when it is drawn, so `px` plays no part here. The file is returned even
    // when the repair fails.
    if (kind == Kind::Svg) {
        repairSvg(file);
        co_return file;
    }
    co_return resize(resizedDir, file, px);
}

bool TargetIconLoader::repairSvg(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcWidgets).noquote() << "SVG validation failed:" << file.errorString();
        return false;
    }
    QByteArray text = file.readAll();
    // Closed before the rewrite, since some platforms refuse to replace a file that is still open.
    file.close();
    if (!text.contains("font-weight:none") && !text.contains("font-weight: none"))
        return true;
    text.replace("font-weight:none", "font-weight:normal");
    text.replace("font-weight: none", "font-weight: normal");
    try {
        writeFileAtomically(path, text, true);
    } catch (const std::exception &error) {
        qCWarning(lcWidgets).noquote() << "SVG validation failed:" << error.what();
        return false;
    }
    return true;
}

QString TargetIconLoader::resizedPath(const QString &downloaded, int px) const
{
    return pathFor(m_resizedDir, downloaded, px);
}

QString TargetIconLoader::pathFor(const QString &resizedDir, const QString &downloaded, int px)
{
    return resizedDir + u'/' + StringExtension::toMd5(downloaded + u'_' + QString::number(px)) +
           QStringLiteral(".png");
}

std::optional<QString> TargetIconLoader::resizeAndCache(const QString &downloaded, int px) const
{
    return resize(m_resizedDir, downloaded, px);
}

std::optional<QString> TargetIconLoader::resize(const QString &resizedDir,
                                                const QString &downloaded, int px)
{
    const QString path = pathFor(resizedDir, downloaded, px);
    if (QFileInfo::exists(path))
        return path;
    const QImage image = decodeFile(downloaded, QSize(px, px));
    if (image.isNull())
        return downloaded; // shown as it is, if it can be shown at all
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || png.isEmpty())
        return std::nullopt;
    // When the PNG cannot be stored the download is shown instead, and the next load tries again.
    try {
        QDir().mkpath(resizedDir);
        writeFileAtomically(path, png, true);
    } catch (const std::exception &) {
        return downloaded;
    }
    trimResized(resizedDir);
    return path;
}

QImage TargetIconLoader::decode(const QByteArray &bytes, QSize size, bool fit)
{
    QBuffer buffer;
    // The data must be set first: setData does nothing on an open buffer.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return readBounded(reader, size, fit);
}

QImage TargetIconLoader::decodeFile(const QString &path, QSize size, bool fit)
{
    QImageReader reader(path);
    return readBounded(reader, size, fit);
}

QImage TargetIconLoader::renderSvg(const QString &path, QSize size)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid() || size.isEmpty()) {
        qCWarning(lcWidgets) << "Failed to load SVG: not a picture";
        return {};
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSizeF drawn = renderer.defaultSize();
    if (drawn.isEmpty())
        drawn = size;
    // A 100 x 50 drawing in a 48 x 48 image becomes 48 x 24 and is placed 12 pixels down.
    drawn.scale(size, Qt::KeepAspectRatio);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF((size.width() - drawn.width()) / 2,
                                             (size.height() - drawn.height()) / 2),
                                     drawn));
    return image;
}
