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

QCoro::Task<QDBusMessage> callScreenSaver(const QString &method, QList<QVariant> arguments)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        throw std::runtime_error("the desktop offers no way to keep the screen awake");
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    message.setArguments(arguments);
    auto watcher = std::make_unique<QDBusPendingCallWatcher>(bus.asyncCall(message, 5000));
    if (!watcher->isFinished())
        co_await qCoro(watcher.get(), &QDBusPendingCallWatcher::finished);
    QDBusMessage reply = watcher->reply();
    if (reply.type() == QDBusMessage::ErrorMessage)
        throw std::runtime_error("the screen saver refused: " + reply.errorMessage().toStdString());
    co_return reply;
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
}

QCoro::Task<> KeepAwake::disable()
{
    if (!m_cookie)
        co_return;
    const quint32 cookie = *m_cookie;
    m_cookie.reset();
    QList<QVariant> arguments;
    arguments << cookie;
    co_await callScreenSaver(QStringLiteral("UnInhibit"), arguments);
}
