/*
 * Turns the application's Quit event into a listener callback. attach() installs the event filter,
 * eventFilter() holds the quit back while a listener is registered, and handleMethodCall() passes
 * the call on by name. Listeners are kept as plain pointers, so each must be removed before it is
 * destroyed.
 */
#include "window_ext/window_ext_manager.h"

#include "window_ext/window_ext_listener.h"

#include <QCoreApplication>
#include <QEvent>

WindowExtManager::WindowExtManager(QObject *parent)
    : QObject(parent)
{
}

WindowExtManager::~WindowExtManager()
{
    // The QPointer turns null when the application object dies first, so the filter is removed
    // only from a live one.
    if (m_application)
        m_application->removeEventFilter(this);
}

void WindowExtManager::addListener(WindowExtListener *listener)
{
    m_listeners.append(listener);
}

void WindowExtManager::removeListener(WindowExtListener *listener)
{
    m_listeners.removeAll(listener);
}

void WindowExtManager::handleMethodCall(const QString &method)
{
    // A copy: a listener may unregister itself while being called.
    const QList<WindowExtListener *> listeners = m_listeners;
    for (WindowExtListener *listener : listeners) {
        if (method == QLatin1String("shouldTerminate"))
            listener->onShouldTerminate();
        else if (method == QLatin1String("taskbarCreated"))
            listener->onTaskbarCreated();
    }
}

void WindowExtManager::attach(QCoreApplication *application)
{
    if (m_application)
        m_application->removeEventFilter(this);
    m_application = application;
    if (m_application)
        m_application->installEventFilter(this);
}

bool WindowExtManager::eventFilter(QObject *watched, QEvent *event)
{
    // Without listeners nobody would end the process: let the quit go ahead then.
    if (watched == m_application && event->type() == QEvent::Quit && !m_listeners.isEmpty()) {
        // Returning true keeps the event from the application's own handler; the ignored flag
        // tells the sender that the quit was not accepted.
        event->ignore();
        handleMethodCall(QStringLiteral("shouldTerminate"));
        return true;
    }
    return QObject::eventFilter(watched, event);
}
