#include "widgets/style/button_keys.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace {
bool isEnterKey(const QKeyEvent *event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void installButtonKeys()
{
    QCoreApplication *app = QCoreApplication::instance();
    app->installEventFilter(new ButtonKeys(app));
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(installButtonKeys)

ButtonKeys::ButtonKeys(QObject *parent)
    : QObject(parent)
{
}

bool ButtonKeys::pressesOnEnter(const QQuickItem *item)
{
    if (!item || !item->isEnabled() || !item->isVisible())
        return false;
    if (item->inherits("QQuickAbstractButton"))
        return true;
    // Controls of our own that are not the toolkit's buttons (a chip, a list row) say what they
    // are to a reader; the text inputs, views and boxes of the toolkit are none of these roles.
    QAccessibleInterface *iface =
        QAccessible::queryAccessibleInterface(const_cast<QQuickItem *>(item));
    if (!iface)
        return false;
    switch (iface->role()) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::ListItem:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

bool ButtonKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isEnterKey(key)) {
            if (auto *window = qobject_cast<QQuickWindow *>(watched))
                return asSpace(window, key);
        }
    }
    return QObject::eventFilter(watched, event);
}

bool ButtonKeys::asSpace(QQuickWindow *window, QKeyEvent *event)
{
    QQuickItem *focused = window->activeFocusItem();
    const bool press = event->type() == QEvent::KeyPress;
    if (press ? !pressesOnEnter(focused) : (!m_pressed || m_pressed != focused))
        return false;
    QKeyEvent space(event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                    event->isAutoRepeat(), ushort(event->count()));
    QCoreApplication::sendEvent(window, &space);
    m_pressed = press && space.isAccepted() ? focused : nullptr;
    event->setAccepted(space.isAccepted());
    // A button that does not take the key leaves it to what lies round it.
    return space.isAccepted();
}
