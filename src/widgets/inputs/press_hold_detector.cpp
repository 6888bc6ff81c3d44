/*
 * Runs one timer and one `held` flag from two sources: events filtered from the items inside and
 * the detector's own mouse handlers. Both go through `observe`, which sorts them into `pressed`,
 * `moved` and `ended`. A press starts the timer, moving too far or ending stops it, and if it runs
 * out the press becomes held.
 */
#include "widgets/inputs/press_hold_detector.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTouchEvent>

PressHoldDetector::PressHoldDetector(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Without this Qt does not call `childMouseEventFilter`, and presses on the items inside would
    // go unseen.
    setFiltersChildMouseEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        setHeld(true);
        emit longPressed();
    });
}

bool PressHoldDetector::childMouseEventFilter(QQuickItem *, QEvent *event)
{
    // The release that ends a long press is kept from the item inside: it loses its grab
    // unclicked, so a press that became a long press is never also a tap.
    const bool endsHold = m_held && (event->type() == QEvent::MouseButtonRelease ||
                                     event->type() == QEvent::TouchEnd);
    // `endsHold` has to be worked out before this call, because `ended` clears `m_held`.
    observe(event);
    return endsHold;
}

void PressHoldDetector::mousePressEvent(QMouseEvent *event)
{
    observe(event);
    // Accepting makes this item the grabber, so the moves and the release that follow arrive here
    // too.
    event->accept();
}

void PressHoldDetector::mouseMoveEvent(QMouseEvent *event)
{
    observe(event);
}

void PressHoldDetector::mouseReleaseEvent(QMouseEvent *event)
{
    observe(event);
}

void PressHoldDetector::mouseUngrabEvent()
{
    ended();
}

void PressHoldDetector::observe(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            pressed(mouse->scenePosition());
        break;
    }
    case QEvent::MouseMove:
        moved(static_cast<QMouseEvent *>(event)->scenePosition());
        break;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate: {
        auto *touch = static_cast<QTouchEvent *>(event);
        // A second finger ends the press, held or not.
        if (touch->pointCount() != 1) {
            ended();
        } else if (event->type() == QEvent::TouchBegin) {
            pressed(touch->point(0).scenePosition());
        } else {
            moved(touch->point(0).scenePosition());
        }
        break;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::UngrabMouse:
        ended();
        break;
    default:
        break;
    }
}

void PressHoldDetector::pressed(QPointF scenePosition)
{
    // Scene coordinates, because events come from different items whose local positions cannot be
    // compared.
    m_pressPosition = scenePosition;
    m_timer.start(QGuiApplication::styleHints()->mousePressAndHoldInterval());
}

void PressHoldDetector::moved(QPointF scenePosition)
{
    // Once held, movement no longer matters; with the timer stopped, there is no press left to
    // cancel. Moving back does not start it again.
    if (m_held || !m_timer.isActive())
        return;
    if ((scenePosition - m_pressPosition).manhattanLength() >
        QGuiApplication::styleHints()->startDragDistance())
        m_timer.stop();
}

void PressHoldDetector::ended()
{
    m_timer.stop();
    setHeld(false);
}

void PressHoldDetector::setHeld(bool held)
{
    if (held == m_held)
        return;
    m_held = held;
    emit heldChanged();
}
