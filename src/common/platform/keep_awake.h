#pragma once

#include <QString>
#include <QtGlobal>

#include <QCoro/QCoroTask>

#include <optional>

// Keeps the screen from going dark while the user wants it, through the desktop's screen
// saver service (org.freedesktop.ScreenSaver on the session bus). The lock is held by this
// process: it ends with the process at the latest.
class KeepAwake {
public:
    // `appName` and `reason` are shown by desktops that list who keeps the screen awake.
    KeepAwake(QString appName, QString reason);
    ~KeepAwake();
    KeepAwake(const KeepAwake &) = delete;
    KeepAwake &operator=(const KeepAwake &) = delete;

    // Whether this object took the lock and has not given it back.
    bool isEnabled() const { return m_cookie.has_value(); }
    // Asks the bus whether the lock taken is still held: it is lost when the screen saver
    // service that granted it is gone or was replaced (a lost lock is forgotten, so enable()
    // takes a new one).
    QCoro::Task<bool> isHeld();
    // Takes the lock (nothing when held); fails when the desktop offers no service or refuses.
    QCoro::Task<> enable();
    // Gives the lock back (nothing when not held).
    QCoro::Task<> disable();

private:
    QString m_appName;
    QString m_reason;
    std::optional<quint32> m_cookie;
    // The bus connection of the screen saver that granted the lock.
    QString m_holder;
};
