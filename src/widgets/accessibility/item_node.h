#pragma once

#include <QRect>

class QAccessibleInterface;
class QQuickItem;

// What the accessibility interfaces of our own items share with Qt Quick's reading of an item.

// The nearest node above `item` a reader is given: an item read for itself, else the window
// once the window's content item is reached; null outside a window.
QAccessibleInterface *readableParentOf(const QQuickItem *item);

// Where `item` lies on the screen; empty outside a window.
QRect screenRectOf(const QQuickItem *item);
