/*
 * Places an item in the accessibility tree and on the screen by walking its parents and mapping
 * through its window.
 */
#include "widgets/accessibility/item_node.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>

QAccessibleInterface *readableParentOf(const QQuickItem *item)
{
    QQuickWindow *window = item->window();
    const QQuickItem *content = window ? window->contentItem() : nullptr;
    for (QQuickItem *above = item->parentItem(); above; above = above->parentItem()) {
        // Tested before the content item's own interface is asked for, so a top-level item gets
        // the window as its parent.
        if (above == content)
            return QAccessible::queryAccessibleInterface(window);
        if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(above))
            return iface;
    }
    return nullptr;
}

QRect screenRectOf(const QQuickItem *item)
{
    const QQuickWindow *window = item->window();
    if (!window)
        return {};
    // The corner is rounded but the size is cut: x 4.6 and width 10.8 give 5 and 10.
    const QPointF topLeft = item->mapToScene(QPointF(0, 0));
    return {window->mapToGlobal(topLeft.toPoint()), QSize(int(item->width()), int(item->height()))};
}
