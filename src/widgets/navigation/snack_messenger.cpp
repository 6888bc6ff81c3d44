/*
 * Relays short notices from callers to whoever listens to posted(), through one object that C++
 * and QML share.
 */
#include "widgets/navigation/snack_messenger.h"

#include <QQmlEngine>

SnackMessenger::SnackMessenger(QObject *parent)
    : QObject(parent)
{
}

SnackMessenger *SnackMessenger::instance()
{
    // Lives as long as the process; QML never takes ownership of it.
    static auto *messenger = new SnackMessenger(nullptr);
    return messenger;
}

SnackMessenger *SnackMessenger::create(QQmlEngine *, QJSEngine *)
{
    SnackMessenger *messenger = instance();
    QQmlEngine::setObjectOwnership(messenger, QQmlEngine::CppOwnership);
    return messenger;
}

void SnackMessenger::show(const QString &text, int durationMs)
{
    if (text.isEmpty())
        return;
    // Stored first, because posted also notifies `lastText`.
    m_lastText = text;
    // A duration of 0 or less becomes the default: show(text, 0) posts 4000.
    emit posted(text, durationMs > 0 ? durationMs : kDefaultDurationMs);
}
