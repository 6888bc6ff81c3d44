#pragma once

#include "core_engine.h"

#include <QLocalSocket>
#include <QObject>

namespace pelmo {

// The core's end of the application's Unix-domain socket: one JSON object per line.
class CoreLink : public QObject {
    Q_OBJECT
public:
    CoreLink(QString socketPath, CoreEngine *engine, QObject *parent = nullptr);
    void start();

private:
    void readLines();
    void handleLine(const QByteArray &line);
    void write(const Json &object);

    QString m_socketPath;
    CoreEngine *m_engine;
    QLocalSocket m_socket;
    QByteArray m_pending;
};

} // namespace pelmo
