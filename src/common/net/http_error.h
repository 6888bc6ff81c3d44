#pragma once

#include <QString>

#include <stdexcept>

// A failed HTTP request. Messages never hold the URL: subscription URLs carry credentials.
class HttpError : public std::runtime_error {
public:
    enum class Kind {
        Timeout,        // no response head, or no complete response, within the limit
        Connection,     // the connection could not be made or broke off
        BadCertificate, // the server's certificate failed validation
        BadResponse,    // a status outside 200 to 299 where the caller asked for success
        Cancel,         // aborted through the request's cancel handle
        Unknown,
    };

    HttpError(Kind kind, const QString &message, const QString &detail = {}, int status = 0);

    static HttpError badResponse(int status);

    Kind kind() const { return m_kind; }
    // The underlying error's name, when there is one (e.g. "ConnectionRefusedError").
    const QString &detail() const { return m_detail; }
    int status() const { return m_status; }
    // A short label of the kind, as log lines name it.
    QString label() const;
    // Timeouts and connection failures: worth another attempt by another route.
    bool isTransport() const { return m_kind == Kind::Timeout || m_kind == Kind::Connection; }

private:
    Kind m_kind;
    QString m_detail;
    int m_status;
};
