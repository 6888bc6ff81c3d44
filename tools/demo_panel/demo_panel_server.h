#pragma once

#include "demo_panel.h"

#include <QAbstractHttpServer>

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
