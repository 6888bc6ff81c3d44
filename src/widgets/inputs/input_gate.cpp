/*
 * Switches pointer input for its children by answering hit tests with the open state alone,
 * whatever the point.
 */
#include "widgets/inputs/input_gate.h"

#include <limits>

InputGate::InputGate(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemClipsChildrenToShape, true);
}

void InputGate::setOpen(bool open)
{
    if (open == m_open)
        return;
    m_open = open;
    emit openChanged();
}

bool InputGate::contains(const QPointF &) const
{
    return m_open;
}

QRectF InputGate::clipRect() const
{
    // Reaches 1e7 to every side of the origin, so children drawn outside the gate's bounds are not
    // cut.
    constexpr qreal far = 1e7;
    return {-far, -far, 2 * far, 2 * far};
}
