#include "common/platform/keep_awake.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <QCoro/QCoroSignal>

#include <memory>
#include <stdexcept>

namespace {
const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");

// Sends a method call on the session bus and waits for its reply (5 s at most).
QCoro::Task<QDBusMessage> callOnBus(QDBusMessage message)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        throw std::runtime_error("the desktop offers no way to keep the screen awake");
    auto watcher = std::make_unique<QDBusPendingCallWatcher>(bus.asyncCall(message, 5000));
    if (!watcher->isFinished())
        co_await qCoro(watcher.get(), &QDBusPendingCallWatcher::finished);
    co_return watcher->reply();
}

QCoro::Task<QDBusMessage> callScreenSaver(const QString &method, QList<QVariant> arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    message.setArguments(arguments);
    // The task is named first: GCC 12 destroys by-value arguments inside co_await twice.
    auto call = callOnBus(message);
    QDBusMessage reply = co_await call;
    if (reply.type() == QDBusMessage::ErrorMessage)
        throw std::runtime_error("the screen saver refused: " + reply.errorMessage().toStdString());
    co_return reply;
}

// The bus connection that owns the screen saver's name now, or "" when none does.
QCoro::Task<QString> screenSaverOwner()
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    message.setArguments({kService});
    auto call = callOnBus(message);
    const QDBusMessage reply = co_await call;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return QString();
    co_return reply.arguments().constFirst().toString();
}
} // namespace

KeepAwake::KeepAwake(QString appName, QString reason)
    : m_appName(std::move(appName))
    , m_reason(std::move(reason))
{
}

KeepAwake::~KeepAwake()
{
    if (!m_cookie)
        return;
    QDBusMessage message =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("UnInhibit"));
    message.setArguments({*m_cookie});
    QDBusConnection::sessionBus().send(message);
}

QCoro::Task<> KeepAwake::enable()
{
    if (m_cookie)
        co_return;
    QList<QVariant> arguments;
    arguments << m_appName << m_reason;
    const QDBusMessage reply = co_await callScreenSaver(QStringLiteral("Inhibit"), arguments);
    const QList<QVariant> values = reply.arguments();
    if (values.isEmpty() || !values.front().canConvert<quint32>())
        throw std::runtime_error("the screen saver gave no lock");
    m_cookie = values.front().value<quint32>();
    m_holder = reply.service();
}

QCoro::Task<bool> KeepAwake::isHeld()
{
    if (!m_cookie)
        co_return false;
    // The lock lives in the screen saver's process: when another process (or none) owns its
    // name now, the one that granted the lock ended and took the lock with it.
    QString owner;
    try {
        owner = co_await screenSaverOwner();
    } catch (const std::exception &) {
        owner.clear(); // the bus itself is gone
    }
    if (!owner.isEmpty() && owner == m_holder)
        co_return true;
    m_cookie.reset();
    m_holder.clear();
    co_return false;
}

QCoro::Task<> KeepAwake::disable()
{
    if (!m_cookie)
        co_return;
    const quint32 cookie = *m_cookie;
    m_cookie.reset();
    m_holder.clear();
    QList<QVariant> arguments;
    arguments << cookie;
    co_await callScreenSaver(QStringLiteral("UnInhibit"), arguments);
}
