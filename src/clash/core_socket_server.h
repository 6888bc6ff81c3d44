#pragma once

#include <QLocalServer>

// The listening socket the core connects back to. Accepted connections are handed over as
// plain descriptors: the transport reads and writes them itself.
class CoreSocketServer : public QLocalServer {
    Q_OBJECT
public:
    using QLocalServer::QLocalServer;

signals:
    // The receiver owns the descriptor from now on.
    void accepted(int descriptor);

protected:
    void incomingConnection(quintptr descriptor) override
    {
        emit accepted(static_cast<int>(descriptor));
    }
};
