#pragma once

#include "common/async/process_instance.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class IconFileCache;
class QQmlEngine;
class QJSEngine;

// Finds the file an icon shows for a source text: inline data needs none; an SVG URL gives the
// cached download, repaired so that the renderer accepts it; a raster URL gives the download
// scaled once to a square PNG of the icon's pixel size, kept beside the cache. The cache is
// asked first and a cached file is used however old it is; only a miss downloads. Decoding is
// bounded: images larger than `maxImagePixels` are refused. One loader serves the process;
// QML reaches it as the singleton `TargetIconLoader`, which loads nothing without a cache.
class TargetIconLoader : public QObject, public ProcessInstance<TargetIconLoader> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum class Kind { None, Inline, Svg, Raster };

    static constexpr qint64 kMaxImagePixels = qint64{4096} * 4096;
    static constexpr int kMaxResizedFiles = 1000;

    // Resized PNGs go to "resized_icons" in the cache's folder.
    explicit TargetIconLoader(std::shared_ptr<IconFileCache> cache, QObject *parent = nullptr);
    ~TargetIconLoader() override;

    static TargetIconLoader *create(QQmlEngine *engine, QJSEngine *);

    static Kind kindOf(const QString &src);

    // The file to show for a URL source at a pixel size; none for inline data and when the
    // PNG encoder gave nothing. Throws when the source cannot be fetched.
    QCoro::Task<std::optional<QString>> load(const QString &src, int px) const;

    // Rewrites "font-weight:none" and "font-weight: none" to "normal" in the file; false
    // (logged) when the file cannot be read or written.
    static bool repairSvg(const QString &path);
    // The PNG of a downloaded file at px x px (made once, then reused); the download itself
    // when it cannot be scaled; none when the encoder gives nothing.
    std::optional<QString> resizeAndCache(const QString &downloaded, int px) const;
    QString resizedPath(const QString &downloaded, int px) const;

    // Decoding within the limit: exactly `size` (stretched) or, with `fit`, the largest size
    // inside it that keeps the image's shape. Null on failure or a too large image.
    static QImage decode(const QByteArray &bytes, QSize size, bool fit = false);
    static QImage decodeFile(const QString &path, QSize size, bool fit = false);
    // An SVG file drawn fitted and centred into a transparent image of `size`.
    static QImage renderSvg(const QString &path, QSize size);

private:
    static QCoro::Task<std::optional<QString>> run(std::shared_ptr<IconFileCache> cache,
                                                   QString resizedDir, QString src, int px);
    static QString pathFor(const QString &resizedDir, const QString &downloaded, int px);
    static std::optional<QString> resize(const QString &resizedDir, const QString &downloaded,
                                         int px);

    std::shared_ptr<IconFileCache> m_cache;
    QString m_resizedDir;
};
