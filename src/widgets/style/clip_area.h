#pragma once

#include <QRectF>

class QQuickItem;

// What can be seen of an item where it lies: its box within the window and within every item
// above it that clips (a scrolled list, a card, the page), in the window's coordinates. Empty
// when nothing of it shows.
namespace ClipArea {
QRectF visibleRect(const QQuickItem *item);
// The part of the window that the items above `item` let it draw in.
QRectF drawableRect(const QQuickItem *item);
} // namespace ClipArea
