/*
 * Paints an icon from a source string and cross-fades whenever the source or its loaded file
 * changes. Changes of source, size, loader, window or pixel ratio lead to refresh(), which shows
 * what is available at once and starts a load if the source needs a file. The loaded file comes
 * back through a callback that calls showContent() again, and paintItem() blends the previous and
 * the current image by the fade's value. A null image stands for the default glyph throughout.
 */
#include "widgets/icons/target_icon_item.h"

#include "common/async/detached_task.h"
#include "common/base/string_extension.h"
#include "widgets/icons/target_icon_loader.h"
#include "widgets/style/frame_ticker.h"
#include "widgets/style/theme.h"

#include <QFont>
#include <QPainter>
#include <QQuickWindow>

#include <cmath>
#include <functional>

namespace {
// The default glyph: the icon font's "image" ligature.
const QString kDefaultGlyph = QStringLiteral("image");

// The arguments are taken by value because the coroutine outlives the call that starts it. It does
// not keep the item alive, so the item is checked again after the wait. Without a loader nothing
// happens and the glyph stays.
QCoro::Task<> loadInto(QPointer<TargetIconItem> item, QPointer<TargetIconLoader> loader,
                       QString src, int px, std::function<void(std::optional<QString>)> apply)
{
    if (!loader)
        co_return;
    try {
        auto task = loader->load(src, px);
        const std::optional<QString> file = co_await std::move(task);
        if (item)
            apply(file);
    } catch (const std::exception &) {
        // Nothing to show: the default glyph stays until the source or size changes.
    }
}
} // namespace

TargetIconItem::TargetIconItem(QQuickItem *parent)
    : PaintedItem(parent)
    , m_fade(new FrameTicker(this, kFadeMs))
{
    setAntialiasing(true);
    setImplicitSize(m_size, m_size);
    connect(m_fade, &FrameTicker::ticked, this, [this] {
        // The old image is needed only while the fade runs, so it is released here.
        if (!m_fade->isRunning())
            m_previous = {};
        update();
        emit stateChanged();
    });
}

void TargetIconItem::setSrc(const QString &src)
{
    if (src == m_src)
        return;
    m_src = src;
    emit srcChanged();
    refresh();
}

void TargetIconItem::setIconSize(qreal size)
{
    if (size == m_size)
        return;
    m_size = size;
    setImplicitSize(size, size);
    emit iconSizeChanged();
    refresh();
}

void TargetIconItem::setLoader(TargetIconLoader *loader)
{
    if (loader == m_loader)
        return;
    m_loader = loader;
    emit loaderChanged();
    m_requested = false; // load again with the new loader
    refresh();
}

void TargetIconItem::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    // The colour is used only when the glyph is drawn, so a repaint is enough and nothing is
    // loaded again.
    update();
}

void TargetIconItem::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_cornerRadius) || radius < 0)
        return;
    m_cornerRadius = radius;
    emit cornerRadiusChanged();
    update();
}

QString TargetIconItem::identity() const
{
    // The file is part of the identity, so the step from "a.png_null" to "a.png_" plus the file's
    // path counts as a change and fades in. Inline sources never get a file and keep the "_null"
    // ending.
    return m_src + u'_' + (m_file.isEmpty() ? QStringLiteral("null") : m_file);
}

bool TargetIconItem::fading() const
{
    return m_fade->isRunning();
}

void TargetIconItem::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    refresh();
}

void TargetIconItem::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickPaintedItem::itemChange(change, data);
    // Both changes can alter the ratio used by computePx(); refresh() returns early if the pixel
    // size comes out the same.
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        refresh();
}

int TargetIconItem::computePx() const
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounded up so the image has no fewer pixels than it covers: 24 at ratio 1.1 is 26.4 and
    // gives 27.
    return int(std::ceil(m_size * ratio));
}

// A new source or pixel size clears what was loaded and loads again; the same pair does
// nothing.
void TargetIconItem::refresh()
{
    // While QML is still setting the initial properties nothing is loaded; componentComplete()
    // then makes one request with the final values.
    if (!isComponentComplete())
        return;
    const int px = computePx();
    // m_requested tells "never asked" from a stored pair that happens to match, and setLoader()
    // clears it to force a new load.
    if (m_requested && m_requestSrc == m_src && m_requestPx == px)
        return;
    m_requested = true;
    m_requestSrc = m_src;
    m_requestPx = px;
    m_px = px;
    // Advanced even if the new source needs no load, so that a late result for the old source is
    // still discarded.
    ++m_generation;
    // After a size change a file icon therefore passes through the glyph until its file arrives
    // again, while an inline one keeps its identity and is redrawn without a fade.
    m_file.clear();
    showContent();
    startLoad();
}

void TargetIconItem::startLoad()
{
    const auto kind = TargetIconLoader::kindOf(m_src);
    if (kind == TargetIconLoader::Kind::None || kind == TargetIconLoader::Kind::Inline)
        return;
    const quint64 generation = m_generation;
    // The callback may run after this item is destroyed, so it holds a guarded pointer and its own
    // copy of the generation instead of using `this`.
    QPointer<TargetIconItem> self(this);
    auto apply = [self, generation](std::optional<QString> file) {
        // Only the newest request may show its result.
        if (!self || self->m_generation != generation || !file)
            return;
        self->m_file = *file;
        self->showContent();
    };
    startDetached(loadInto(self, m_loader, m_src, m_px, apply), QStringLiteral("[Icon]"));
}

QImage TargetIconItem::makeContent() const
{
    const QSize px(m_px, m_px);
    switch (TargetIconLoader::kindOf(m_src)) {
    case TargetIconLoader::Kind::None:
        return {};
    case TargetIconLoader::Kind::Inline:
        return TargetIconLoader::decode(StringExtension::getBase64(m_src).value_or(QByteArray()),
                                        px);
    case TargetIconLoader::Kind::Svg:
        // An empty m_file means the load is still running or has failed, and the null image then
        // brings up the glyph.
        return m_file.isEmpty() ? QImage() : TargetIconLoader::renderSvg(m_file, px);
    case TargetIconLoader::Kind::Raster:
        return m_file.isEmpty() ? QImage() : TargetIconLoader::decodeFile(m_file, px, true);
    }
    return {};
}

// A new identity (source and file) fades in over what was shown; the same identity is
// redrawn in place.
void TargetIconItem::showContent()
{
    const QString next = identity();
    const QImage content = makeContent();
    // The shown identity is null only before the first call, so the first content appears without
    // a fade. If a change comes during a fade, the newer of the two images becomes the one that
    // fades out.
    if (!m_shownIdentity.isNull() && next != m_shownIdentity) {
        m_previous = m_current;
        m_current = content;
        m_shownIdentity = next;
        m_fade->start();
    } else {
        m_current = content;
        m_shownIdentity = next;
    }
    update();
    emit stateChanged();
}

void TargetIconItem::drawContent(QPainter *painter, const QImage &image, qreal opacity) const
{
    if (opacity <= 0)
        return;
    painter->setOpacity(opacity);
    const QRectF box(0, 0, width(), height());
    if (image.isNull()) {
        QFont font(Theme::iconFontFamily());
        // A font's pixel size must be above zero, hence the minimum of 1 for an item without an
        // area. A 24 by 20 item gets a 20 pixel glyph.
        font.setPixelSize(std::max(1, int(std::round(std::min(width(), height())))));
        painter->setFont(font);
        painter->setPen(m_color);
        painter->drawText(box, Qt::AlignCenter, kDefaultGlyph);
        return;
    }
    // Fits the image into the item and centres it: 48 by 24 in a 24 by 24 box is drawn as 24 by
    // 12, starting at (0, 6).
    QSizeF drawn = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
    const QRectF target(
        QPointF((box.width() - drawn.width()) / 2, (box.height() - drawn.height()) / 2), drawn);
    if (m_cornerRadius <= 0 || image.width() <= 0 || image.height() <= 0) {
        painter->drawImage(target, image);
        return;
    }
    // The image as the brush of a rounded shape keeps the cut edge anti-aliased.
    QBrush brush(image);
    // A brush is otherwise laid from the item's origin at one unit per image pixel. In the example
    // above this scales it by 0.5 and then moves it down by 6, so it matches the target exactly.
    brush.setTransform(
        QTransform::fromTranslate(target.x(), target.y())
            .scale(target.width() / image.width(), target.height() / image.height()));
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush);
    painter->drawRoundedRect(box.intersected(target), m_cornerRadius, m_cornerRadius);
}

void TargetIconItem::paintItem(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_fade->isRunning()) {
        // At a fade value of 0.25 the old image is drawn at 0.75 and the new one over it at 0.25.
        drawContent(painter, m_previous, 1.0 - m_fade->value());
        drawContent(painter, m_current, m_fade->value());
    } else {
        drawContent(painter, m_current, 1.0);
    }
}
