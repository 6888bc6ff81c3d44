/*
 * Ties a QML item to the route it stands in and keeps at most one guard count on that route while
 * blocking. attach() finds the route through the navigator once the item is complete or
 * reparented, and detach() returns the count. Held input is reported to the navigator separately,
 * whether or not the guard blocks.
 */
#include "widgets/navigation/pop_guard.h"

#include "widgets/navigation/navigator.h"

PopGuard::PopGuard(QQuickItem *parent)
    : QQuickItem(parent)
    , m_navigator(Navigator::instance())
{
}

PopGuard::~PopGuard()
{
    if (m_navigator)
        m_navigator->untrackInput(this);
    detach();
}

void PopGuard::setInput(Input input)
{
    if (m_input == input)
        return;
    m_input = input;
    if (m_navigator) {
        if (input == NoInput)
            m_navigator->untrackInput(this);
        else
            m_navigator->trackInput(this);
    }
    emit inputChanged();
}

void PopGuard::setBlocking(bool blocking)
{
    if (m_blocking == blocking)
        return;
    m_blocking = blocking;
    if (m_route) {
        // m_holding records whether this guard's count is on the route, so each addGuard() is
        // matched by one removeGuard().
        if (blocking && !m_holding) {
            m_route->addGuard();
            m_holding = true;
        } else if (!blocking && m_holding) {
            m_route->removeGuard();
            m_holding = false;
        }
    }
    emit blockingChanged();
}

void PopGuard::pop()
{
    if (m_navigator && m_route && m_route->kind() != Route::Root && !m_route->finished())
        m_navigator->dismiss(m_route);
}

void PopGuard::popLater()
{
    // The queued call is dropped if the guard is destroyed first.
    QMetaObject::invokeMethod(this, &PopGuard::pop, Qt::QueuedConnection);
}

void PopGuard::componentComplete()
{
    QQuickItem::componentComplete();
    // Attaching waits for completion, when the parent chain that routeOf() climbs is in place.
    attach();
}

void PopGuard::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemParentHasChanged && isComponentComplete()) {
        detach();
        attach();
    }
}

void PopGuard::attach()
{
    if (!m_navigator)
        return;
    Route *route = m_navigator->routeOf(this);
    if (route == m_route && m_connection)
        return;
    detach();
    m_route = route;
    if (!route)
        return;
    m_connection = connect(route, &Route::popAttempted, this, [this] {
        // The route signals all its guards, so one that is not blocking stays silent.
        if (m_blocking)
            emit popRequested();
    });
    if (m_blocking) {
        route->addGuard();
        m_holding = true;
    }
    emit routeChanged();
}

void PopGuard::detach()
{
    if (m_connection)
        disconnect(m_connection);
    m_connection = {};
    // Without this the route would go on refusing pops after its guard had left.
    if (m_route && m_holding)
        m_route->removeGuard();
    m_holding = false;
    m_route = nullptr;
}
