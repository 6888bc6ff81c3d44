/*
 * Accepts clients on a loopback port and gives each a session that passes bytes to and from an
 * upstream socket. A session gathers client bytes in m_buffer until the SOCKS5 or HTTP handler has
 * a whole request; connectUpstream() then opens a tracker record and dials. From there relay()
 * moves and counts bytes both ways, until a disconnect, an error or a close request from the
 * tracker leads to shutdown(). The router's answer is only recorded: the dial goes to the
 * requested host whatever the route says.
 */
#include "mixed_proxy_server.h"

#include <QHostAddress>
#include <QUrl>
#include <QtEndian>

namespace pelmo {

MixedProxyServer::MixedProxyServer(ConnectionTracker *tracker, Router router, QObject *parent)
    : QObject(parent)
    , m_tracker(tracker)
    , m_router(std::move(router))
{
    connect(&m_server, &QTcpServer::newConnection, this, &MixedProxyServer::accept);
}

bool MixedProxyServer::listen(quint16 port)
{
    // A listener that is already up is left alone, so asking for another port gives false here;
    // moveTo() is the way to change it.
    if (m_server.isListening())
        return m_server.serverPort() == port;
    return m_server.listen(QHostAddress::LocalHost, port);
}

bool MixedProxyServer::moveTo(quint16 port)
{
    if (m_server.isListening() && m_server.serverPort() == port)
        return true;
    // A throwaway server tries the port first, so that one in use is found out before the current
    // listener is given up. It has to be closed again before m_server can bind the same port.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, port))
        return false;
    probe.close();
    m_server.close();
    return m_server.listen(QHostAddress::LocalHost, port);
}

void MixedProxyServer::close()
{
    m_server.close();
    // Sessions are children of the server, which is how they are found. shutdown() deletes them
    // later, from the event loop, so the pointers in this list hold for the whole loop.
    for (auto *session : findChildren<ProxySession *>())
        session->shutdown();
}

void MixedProxyServer::accept()
{
    // One newConnection signal can stand for several waiting clients, so the queue is emptied each
    // time.
    while (auto *socket = m_server.nextPendingConnection())
        new ProxySession(socket, m_tracker, m_router, this);
}

ProxySession::ProxySession(QTcpSocket *client, ConnectionTracker *tracker,
                           MixedProxyServer::Router router, QObject *parent)
    : QObject(parent)
    , m_client(client)
    , m_tracker(tracker)
    , m_router(std::move(router))
{
    // The socket arrives as a child of the listening QTcpServer; as a child of the session it is
    // deleted with it.
    client->setParent(this);
    connect(client, &QTcpSocket::readyRead, this, &ProxySession::onClientData);
    connect(client, &QTcpSocket::disconnected, this, &ProxySession::shutdown);
    connect(tracker, &ConnectionTracker::closeRequested, this, [this](const QString &id) {
        if (id == connectionId())
            shutdown();
    });
}

void ProxySession::shutdown()
{
    // This can run again for the same session, since closing a socket may emit disconnected, which
    // leads back here. Clearing m_id before calling the tracker makes sure that the record is
    // closed once.
    if (!m_id.empty()) {
        const auto id = m_id;
        m_id.clear();
        m_tracker->close(id);
    }
    if (m_client)
        m_client->close();
    if (m_upstream)
        m_upstream->close();
    deleteLater();
}

void ProxySession::onClientData()
{
    if (m_stage == Stage::Relaying) {
        relay(m_client, m_upstream, true);
        return;
    }
    m_buffer += m_client->readAll();
    // The limit covers everything gathered before a request is complete, so a client that never
    // finishes its header cannot grow the buffer without end.
    if (m_buffer.size() > qsizetype{64} * 1024) {
        shutdown();
        return;
    }
    // SOCKS5 messages start with version byte 5, which starts no HTTP method. The handler removes
    // the greeting from the buffer, so the request behind it is recognised by its own first byte.
    const bool done =
        static_cast<unsigned char>(m_buffer.at(0)) == 0x05 ? handleSocks() : handleHttp();
    Q_UNUSED(done);
}

bool ProxySession::handleSocks()
{
    if (m_stage == Stage::Greeting) {
        // A greeting is the version, a count and that many method bytes: 05 01 00 is complete at 2
        // + 1 = 3 bytes.
        if (m_buffer.size() < 2 || m_buffer.size() < 2 + static_cast<unsigned char>(m_buffer[1]))
            return false;
        m_buffer.remove(0, 2 + static_cast<unsigned char>(m_buffer[1]));
        m_client->write(QByteArray("\x05\x00", 2)); // no authentication
        m_stage = Stage::SocksRequest;
        // A client may send its request right behind the greeting; those bytes are handled in this
        // call, as no further signal need come for them.
        if (m_buffer.isEmpty())
            return false;
    }
    if (m_buffer.size() < 5)
        return false;
    const auto command = static_cast<unsigned char>(m_buffer[1]);
    const auto addressType = static_cast<unsigned char>(m_buffer[3]);
    std::string host;
    // The offset ends at the port, which follows the address: 4 + 4 = 8 for IPv4, 4 + 16 = 20 for
    // IPv6, and 5 + 11 = 16 for the name example.org, whose length byte comes first. Each branch
    // waits until the two port bytes are there as well.
    int offset = 4;
    if (addressType == 0x01) {
        if (m_buffer.size() < 10)
            return false;
        host = QHostAddress(qFromBigEndian<quint32>(m_buffer.constData() + 4))
                   .toString()
                   .toStdString();
        offset = 8;
    } else if (addressType == 0x03) {
        const int length = static_cast<unsigned char>(m_buffer[4]);
        if (m_buffer.size() < 5 + length + 2)
            return false;
        host = m_buffer.mid(5, length).toStdString();
        offset = 5 + length;
    } else if (addressType == 0x04) {
        if (m_buffer.size() < 22)
            return false;
        host = QHostAddress(reinterpret_cast<const quint8 *>(m_buffer.constData() + 4))
                   .toString()
                   .toStdString();
        offset = 20;
    } else {
        shutdown();
        return true;
    }
    const quint16 port = qFromBigEndian<quint16>(m_buffer.constData() + offset);
    if (command != 0x01) { // only CONNECT
        m_client->write(QByteArray("\x05\x07\x00\x01\x00\x00\x00\x00\x00\x00", 10));
        shutdown();
        return true;
    }
    const QByteArray rest = m_buffer.mid(offset + 2);
    m_buffer.clear();
    // The success reply is only handed over here; it is sent once the upstream has connected.
    connectUpstream(host, port, rest, QByteArray("\x05\x00\x00\x01\x00\x00\x00\x00\x00\x00", 10));
    return true;
}

bool ProxySession::handleHttp()
{
    const qsizetype headerEnd = m_buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    const qsizetype lineEnd = m_buffer.indexOf("\r\n");
    const QList<QByteArray> requestLine = m_buffer.left(lineEnd).split(' ');
    if (requestLine.size() != 3) {
        m_client->write("HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n");
        shutdown();
        return true;
    }
    const QByteArray &method = requestLine[0];
    if (method == "CONNECT") {
        const QByteArray &target = requestLine[1];
        const qsizetype colon = target.lastIndexOf(':');
        const std::string host = target.left(colon).toStdString();
        const quint16 port = colon > 0 ? target.mid(colon + 1).toUShort() : 443;
        const QByteArray rest = m_buffer.mid(headerEnd + 4);
        m_buffer.clear();
        connectUpstream(host, port, rest, "HTTP/1.1 200 Connection established\r\n\r\n");
        return true;
    }
    const QUrl url(QString::fromLatin1(requestLine[1]));
    if (!url.isValid() || url.host().isEmpty()) {
        m_client->write("HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n");
        shutdown();
        return true;
    }
    QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    if (path.isEmpty())
        path = "/";
    if (url.hasQuery())
        path += "?" + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray forwarded = method + " " + path + " " + requestLine[2] + m_buffer.mid(lineEnd);
    m_buffer.clear();
    connectUpstream(url.host().toStdString(), static_cast<quint16>(url.port(80)), forwarded, {});
    return true;
}

void ProxySession::connectUpstream(const std::string &host, quint16 port, QByteArray firstBytes,
                                   QByteArray replyToClient)
{
    // Set before dialling, so that client bytes arriving meanwhile are not parsed as another
    // request.
    m_stage = Stage::Relaying;
    m_upstream = new QTcpSocket(this);
    const auto route = m_router(host);
    ConnectionTracker::Connection record;
    record.sourceIP = m_client->peerAddress().toString().toStdString();
    record.sourcePort = std::to_string(m_client->peerPort());
    // A name goes into host and a literal address into destinationIP; the other field stays empty.
    record.host = QHostAddress(QString::fromStdString(host)).isNull() ? host : std::string();
    record.destinationIP = record.host.empty() ? host : std::string();
    record.destinationPort = std::to_string(port);
    record.chains = route.chains;
    record.rule = route.rule;
    record.rulePayload = route.rulePayload;
    m_id = m_tracker->open(record);

    connect(m_upstream, &QTcpSocket::connected, this,
            [this, firstBytes = std::move(firstBytes), replyToClient = std::move(replyToClient)] {
                // The order matters: the client must see the reply before any upstream byte, and
                // the upstream must get firstBytes before what the client sent later.
                if (!replyToClient.isEmpty())
                    m_client->write(replyToClient);
                if (!firstBytes.isEmpty()) {
                    m_upstream->write(firstBytes);
                    m_tracker->addTraffic(m_id, firstBytes.size(), 0);
                }
                // Bytes that came during the dial are still in the client socket and may bring no
                // new signal, so they are fetched now.
                relay(m_client, m_upstream, true);
            });
    connect(m_upstream, &QTcpSocket::readyRead, this,
            [this] { relay(m_upstream, m_client, false); });
    connect(m_upstream, &QTcpSocket::disconnected, this, &ProxySession::shutdown);
    connect(m_upstream, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        // The state tells a failed dial from an error on a working connection. The failure is
        // reported before shutdown(), which clears m_id.
        if (m_upstream && m_upstream->state() != QAbstractSocket::ConnectedState) {
            m_tracker->dialFailed(m_id, m_upstream->errorString().toStdString());
            if (m_client && m_client->bytesToWrite() == 0)
                m_client->write("HTTP/1.1 502 Bad Gateway\r\nConnection: close\r\n\r\n");
        }
        shutdown();
    });
    m_upstream->connectToHost(QString::fromStdString(host), port);
}

void ProxySession::relay(QTcpSocket *from, QTcpSocket *to, bool upload)
{
    // Nothing is read while the target is not connected, so the bytes stay in the source socket
    // instead of being lost.
    if (!from || !to || to->state() != QAbstractSocket::ConnectedState)
        return;
    const QByteArray bytes = from->readAll();
    if (bytes.isEmpty())
        return;
    to->write(bytes);
    m_tracker->addTraffic(m_id, upload ? bytes.size() : 0, upload ? 0 : bytes.size());
}

} // namespace pelmo
