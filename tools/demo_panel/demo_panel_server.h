#pragma once

#include "demo_panel.h"

#include <QAbstractHttpServer>
#include <QTcpServer>

#include <chrono>
#include <memory>

// Accepts the demo panel's connections and holds each request to kMaxRequestBytes (its head
// and body) and to `requestTime` from its first byte to its last: QHttpServer itself takes in
// a body of any size, for any time, before it hands the request over. A request whose head
// declares a longer body, or that brings more, is answered 413; one that does not come whole
// in time, 408; one that would take what all requests hold at once past a bound, 503; either
// way its connection closes. A connection that brings nothing for as long is closed too.
class DemoIntake : public QTcpServer {
public:
    explicit DemoIntake(std::chrono::milliseconds requestTime, QObject *parent = nullptr);

    // A request was read whole: what the connection brings next counts for the next one.
    static void requestRead(QTcpSocket *socket);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    std::chrono::milliseconds m_requestTime;
    // What the requests of all connections hold, not yet answered (shared with each
    // connection, which may outlive the server's own members at exit).
    std::shared_ptr<qint64> m_heldBytes = std::make_shared<qint64>(0);
};

// The HTTP front of the demo panel: turns requests into calls, applies the test switches
// and writes the replies, delayed when asked.
class DemoPanelServer : public QAbstractHttpServer {
public:
    explicit DemoPanelServer(DemoPanel &panel, QObject *parent = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    DemoReply reply(const QHttpServerRequest &request, const QString &path);

    DemoPanel &m_panel;
};
