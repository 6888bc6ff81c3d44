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

    bool isEnabled() const { return m_cookie.has_value(); }
    // Takes the lock (nothing when held); fails when the desktop offers no service or refuses.
    QCoro::Task<> enable();
    // Gives the lock back (nothing when not held).
    QCoro::Task<> disable();

private:
    QString m_appName;
    QString m_reason;
    std::optional<quint32> m_cookie;
};
