/*
 * Calls a callback for each input event of the chosen kinds that reaches a watched object, then
 * passes the event on through the base class.
 */
#include "common/desktop/user_activity_filter.h"

#include <QEvent>

UserActivityFilter::UserActivityFilter(std::function<void()> onActivity, QObject *parent)
    : QObject(parent)
    , m_onActivity(std::move(onActivity))
{
}

bool UserActivityFilter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::HoverMove:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::InputMethod:
        // Runs inside event delivery, before the watched object handles the event, so the callback
        // must be set and quick.
        m_onActivity();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
