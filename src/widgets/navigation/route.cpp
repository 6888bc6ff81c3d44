/*
 * Takes a shown view from creation to its end: finish() records the result, announces it and
 * schedules deletion, which hold() puts off until release(). Pop guards are counted, and the
 * waiter copies the result so that it stays readable once the route is gone.
 */
#include "widgets/navigation/route.h"

Route::Route(Kind kind, QQmlComponent *component, QUrl source, QVariantMap properties,
             Options options, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
    , m_component(component)
    , m_source(std::move(source))
    , m_properties(std::move(properties))
    , m_options(options)
{
}

void Route::setAnchor(QPointF anchor)
{
    if (m_anchor == anchor)
        return;
    m_anchor = anchor;
    emit anchorChanged();
}

void Route::addGuard()
{
    // Only the steps from 0 to 1 and from 1 to 0 emit, as `guarded` flips nowhere else.
    if (++m_guards == 1)
        emit guardsChanged();
}

void Route::removeGuard()
{
    if (m_guards == 0)
        return;
    if (--m_guards == 0)
        emit guardsChanged();
}

void Route::hold()
{
    m_held = true;
}

void Route::release()
{
    m_held = false;
    if (m_finished)
        deleteLater();
}

void Route::finish(const QVariant &value, bool hasValue)
{
    if (m_finished)
        return;
    // Set before the signals, so a slot that calls finish() again returns at once.
    m_finished = true;
    m_value = value;
    m_hasValue = hasValue;
    emit closingChanged();
    emit done(value, hasValue);
    if (!m_held)
        deleteLater();
}

RouteWaiter::RouteWaiter(Route *route)
{
    connect(route, &Route::done, this, [this](const QVariant &value, bool hasValue) {
        m_value = value;
        m_hasValue = hasValue;
        emit ended();
    });
    connect(route, &QObject::destroyed, this, [this] {
        if (!m_hasValue)
            emit ended();
    });
}
