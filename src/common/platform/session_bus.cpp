#include "common/platform/session_bus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QtGlobal>

#include <unistd.h>

namespace {
// The bus daemon answers these itself; a bus that takes longer is treated as absent.
constexpr int kLimitMs = 2000;
// An address libdbus parses but cannot connect to (it has no transport of that name).
constexpr char kNoBusAddress[] = "disabled:";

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
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty())
        return address != kNoBusAddress;
    const QString runtimeDir =
        qEnvironmentVariable("XDG_RUNTIME_DIR", QStringLiteral("/run/user/%1").arg(::getuid()));
    return QFileInfo::exists(runtimeDir + QStringLiteral("/bus"));
}

void SessionBus::preventAutolaunch()
{
    // Qt's accessibility bridge asks for the session bus as the event loop starts; an
    // autolaunched daemon kept the interface thread from its first frame for 100-200 ms, and
    // no desktop service (secret service, screen saver, screen reader) is on a bus started
    // that way.
    if (!isConfigured())
        qputenv("DBUS_SESSION_BUS_ADDRESS", kNoBusAddress);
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
