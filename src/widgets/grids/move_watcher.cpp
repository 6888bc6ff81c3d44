#include "widgets/grids/move_watcher.h"

MoveWatcher::MoveWatcher(QObject *parent)
    : QObject(parent)
{
}

MoveWatcher::~MoveWatcher()
{
    unwatch();
}

void MoveWatcher::setItem(QQuickItem *item)
{
    if (m_item == item)
        return;
    m_item = item;
    rewatch();
    emit itemChanged();
}

void MoveWatcher::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    rewatch();
    emit activeChanged();
}

void MoveWatcher::unwatch()
{
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
}

void MoveWatcher::rewatch()
{
    unwatch();
    if (!m_active)
        return;
    for (QQuickItem *at = m_item; at; at = at->parentItem()) {
        m_connections << connect(at, &QQuickItem::xChanged, this, &MoveWatcher::moved)
                      << connect(at, &QQuickItem::yChanged, this, &MoveWatcher::moved)
                      // Another parent brings other ancestors; the item itself moved too.
                      << connect(at, &QQuickItem::parentChanged, this, [this] {
                             rewatch();
                             emit moved();
                         });
    }
}
