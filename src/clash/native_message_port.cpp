#include "clash/native_message_port.h"

#include <QMutexLocker>

NativeMessagePort::NativeMessagePort(NativePortRegistry &registry, QObject *parent)
    : QObject(parent)
    , m_registry(registry)
    , m_number(registry.open(this))
{
}

NativeMessagePort::~NativeMessagePort()
{
    m_registry.close(m_number);
}

qint64 NativePortRegistry::open(NativeMessagePort *port)
{
    QMutexLocker lock(&m_mutex);
    const qint64 number = m_next++;
    m_ports.insert(number, port);
    return number;
}

void NativePortRegistry::close(qint64 number)
{
    QMutexLocker lock(&m_mutex);
    m_ports.remove(number);
}

bool NativePortRegistry::post(qint64 number, const QString &text)
{
    QMutexLocker lock(&m_mutex);
    auto *port = m_ports.value(number);
    if (!port)
        return false;
    // The port cannot go away while the lock is held; a queued call to a port deleted
    // afterwards is dropped by Qt.
    QMetaObject::invokeMethod(
        port, [port, text] { emit port->received(text); }, Qt::QueuedConnection);
    return true;
}
