#include "common/platform/session_bus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QtGlobal>

#include <unistd.h>

namespace {
// The bus daemon answers these itself; a bus that takes longer is treated as absent.
constexpr int kLimitMs = 2000;

QDBusMessage askBus(const QDBusConnection &bus, const QString &method, const QList<QVariant> &args)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), method);
    message.setArguments(args);
    return bus.call(message, QDBus::Block, kLimitMs);
}

// The first value of a reply, or an invalid one for an error reply.
QVariant firstValue(const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst();
}
} // namespace

bool SessionBus::isConfigured()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtimeDir =
        qEnvironmentVariable("XDG_RUNTIME_DIR", QStringLiteral("/run/user/%1").arg(::getuid()));
    return QFileInfo::exists(runtimeDir + QStringLiteral("/bus"));
}

bool SessionBus::offers(const QString &name)
{
    if (!isConfigured())
        return false;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    if (firstValue(askBus(bus, QStringLiteral("NameHasOwner"), {name})).toBool())
        return true;
    return firstValue(askBus(bus, QStringLiteral("ListActivatableNames"), {}))
        .toStringList()
        .contains(name);
}
