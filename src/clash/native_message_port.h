#pragma once

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>

class NativePortRegistry;

// A receive port of the native-library path: texts the library posts to its number arrive
// as `received`, on the thread that owns the port. Closed when destroyed.
class NativeMessagePort : public QObject {
    Q_OBJECT
public:
    NativeMessagePort(NativePortRegistry &registry, QObject *parent = nullptr);
    ~NativeMessagePort() override;

    qint64 number() const { return m_number; }

signals:
    void received(const QString &text);

private:
    NativePortRegistry &m_registry;
    qint64 m_number;
};

// The open ports by number. Posting is safe from any thread.
class NativePortRegistry {
public:
    qint64 open(NativeMessagePort *port);
    void close(qint64 number);
    bool post(qint64 number, const QString &text);

private:
    QMutex m_mutex;
    QHash<qint64, NativeMessagePort *> m_ports;
    qint64 m_next = 1;
};
