/*
 * Stores ring settings per control and emits one shared signal when either really changes.
 */
#include "widgets/style/focus_ring.h"

#include <QtQml/qqml.h>

FocusRing *FocusRing::qmlAttachedProperties(QObject *object)
{
    // Parented to the control, so the settings are deleted with it.
    return new FocusRing(object);
}

const FocusRing *FocusRing::of(const QObject *item)
{
    // Passing false keeps a mere lookup from creating settings.
    return qobject_cast<const FocusRing *>(
        qmlAttachedPropertiesObject<FocusRing>(const_cast<QObject *>(item), false));
}

void FocusRing::setRadius(qreal radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    emit changed();
}

void FocusRing::setTarget(QQuickItem *target)
{
    if (m_target == target)
        return;
    m_target = target;
    emit changed();
}
