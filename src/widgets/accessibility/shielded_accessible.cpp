/*
 * Stands in for one item with a blank, invisible node. The three child methods must agree that
 * there are no children, so a reader walking down the tree stops here. Window, parent and screen
 * rectangle still come from the live item, which keeps the node's place in the tree.
 */
#include "widgets/accessibility/shielded_accessible.h"

#include "widgets/accessibility/item_node.h"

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

QWindow *ShieldedAccessible::window() const
{
    return item()->window();
}

QAccessibleInterface *ShieldedAccessible::parent() const
{
    return readableParentOf(item());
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
    // Every kind of text is blank, including any name or value the item has.
    return {};
}

QRect ShieldedAccessible::rect() const
{
    return screenRectOf(item());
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
