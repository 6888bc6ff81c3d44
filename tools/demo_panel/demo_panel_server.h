#pragma once

#include "demo_panel.h"

#include <QAbstractHttpServer>
#include <QTcpServer>

// Accepts the demo panel's connections and holds each request to kMaxRequestBytes (its head
// and body): QHttpServer itself takes in a body of any size before it hands the request over.
// A request past the bound is answered 413 and its connection closed.
class DemoIntake : public QTcpServer {
public:
    using QTcpServer::QTcpServer;

    // A request was read whole: what the connection brings next counts for the next one.
    static void requestRead(QTcpSocket *socket);

protected:
    void incomingConnection(qintptr descriptor) override;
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
