#include "widgets/accessibility/shielded_accessible.h"

#include <QQuickItem>
#include <QQuickWindow>

ShieldedAccessible::ShieldedAccessible(QQuickItem *item)
    : QAccessibleObject(item)
{
}

QQuickItem *ShieldedAccessible::item() const
{
    return static_cast<QQuickItem *>(object());
}

QAccessibleInterface *ShieldedAccessible::readParentOf(const QQuickItem *item)
{
    QQuickWindow *window = item->window();
    const QQuickItem *content = window ? window->contentItem() : nullptr;
    for (QQuickItem *above = item->parentItem(); above; above = above->parentItem()) {
        if (above == content)
            return QAccessible::queryAccessibleInterface(window);
        if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(above))
            return iface;
    }
    return nullptr;
}

QWindow *ShieldedAccessible::window() const
{
    return item()->window();
}

QAccessibleInterface *ShieldedAccessible::parent() const
{
    return readParentOf(item());
}

QAccessibleInterface *ShieldedAccessible::child(int) const
{
    return nullptr;
}

int ShieldedAccessible::childCount() const
{
    return 0;
}

int ShieldedAccessible::indexOfChild(const QAccessibleInterface *) const
{
    return -1;
}

QString ShieldedAccessible::text(QAccessible::Text) const
{
    return {};
}

QRect ShieldedAccessible::rect() const
{
    const QQuickWindow *window = item()->window();
    if (!window)
        return {};
    const QPointF topLeft = item()->mapToScene(QPointF(0, 0));
    return {window->mapToGlobal(topLeft.toPoint()),
            QSize(int(item()->width()), int(item()->height()))};
}

QAccessible::Role ShieldedAccessible::role() const
{
    return QAccessible::Pane;
}

QAccessible::State ShieldedAccessible::state() const
{
    QAccessible::State state;
    state.invisible = true;
    return state;
}
