/*
 * Works out how much of an item shows by walking its ancestors and cutting the window's rectangle
 * down at each one that clips, all in scene coordinates.
 */
#include "widgets/style/clip_area.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace ClipArea {

QRectF drawableRect(const QQuickItem *item)
{
    const QQuickWindow *window = item ? item->window() : nullptr;
    if (!window)
        return {};
    QRectF area(QPointF(0, 0), window->size());
    // Starts at the parent, so the item's own clip never narrows its area.
    for (const QQuickItem *above = item->parentItem(); above; above = above->parentItem()) {
        if (above->clip())
            area &= above->mapRectToScene(above->clipRect());
    }
    return area;
}

QRectF visibleRect(const QQuickItem *item)
{
    if (!item || !item->isVisible())
        return {};
    // The item's own box: a text item's bounding rectangle is that of its text.
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const QRectF area = drawableRect(item);
    // A box at y 280 to 320 in an area ending at 300 yields 280 to 300.
    return box.intersects(area) ? box.intersected(area) : QRectF();
}

} // namespace ClipArea
