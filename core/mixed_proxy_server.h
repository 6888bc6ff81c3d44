#pragma once

#include "connection_tracker.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <string>
#include <vector>

namespace pelmo {

// The core's mixed port: accepts HTTP (CONNECT and absolute-URI requests) and SOCKS5
// clients on loopback and forwards them directly, recording each connection and its bytes.
class MixedProxyServer : public QObject {
    Q_OBJECT
public:
    struct Route {
        std::vector<std::string> chains;
        std::string rule;
        std::string rulePayload;
    };
    using Router = std::function<Route(const std::string &host)>;

    MixedProxyServer(ConnectionTracker *tracker, Router router, QObject *parent = nullptr);

    bool listen(quint16 port);
    // Listens on `port` instead of where it listens now; when `port` cannot be taken it goes
    // on listening where it was. Connections already accepted stay.
    bool moveTo(quint16 port);
    void close();
    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }

private:
    void accept();

    QTcpServer m_server;
    ConnectionTracker *m_tracker;
    Router m_router;
};

// One client of the mixed port and its upstream connection.
class ProxySession : public QObject {
    Q_OBJECT
public:
    ProxySession(QTcpSocket *client, ConnectionTracker *tracker, MixedProxyServer::Router router,
                 QObject *parent);
    QString connectionId() const { return QString::fromStdString(m_id); }
    void shutdown();

private:
    void onClientData();
    bool handleSocks();
    bool handleHttp();
    void connectUpstream(const std::string &host, quint16 port, QByteArray firstBytes,
                         QByteArray replyToClient);
    void relay(QTcpSocket *from, QTcpSocket *to, bool upload);

    QPointer<QTcpSocket> m_client;
    QPointer<QTcpSocket> m_upstream;
    ConnectionTracker *m_tracker;
    MixedProxyServer::Router m_router;
    QByteArray m_buffer;
    std::string m_id;
    enum class Stage { Greeting, SocksRequest, Relaying } m_stage = Stage::Greeting;
};

} // namespace pelmo
