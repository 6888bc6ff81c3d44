#pragma once

#include <QSslServer>

// A TLS server on 127.0.0.1 whose certificate is freshly self-signed, so no client trusts it.
class SelfSignedTlsServer {
public:
    SelfSignedTlsServer();

    quint16 port() const { return m_server.serverPort(); }

private:
    QSslServer m_server;
};
