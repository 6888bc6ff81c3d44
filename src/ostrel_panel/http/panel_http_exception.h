#pragma once

#include "ostrel_panel/http/panel_response.h"

#include <QString>

#include <exception>
#include <optional>
#include <string>

// How a panel request failed.
enum class PanelHttpFailureKind {
    connectTimeout,
    sendTimeout,
    receiveTimeout,
    connectionError,
    badCertificate,
    badResponse, // a reply arrived with a status outside 200 to 299
    cancel,
    unknown,
};

// What lay beneath a failure: a socket failure, an HTTP protocol failure (redirect
// failures included) or a time-out.
enum class PanelHttpInnerError { none, socket, http, timeout };

// The failure of one request of the panel's HTTP clients. It carries the reply when one
// arrived.
class PanelHttpException : public std::exception {
public:
    PanelHttpException(PanelHttpFailureKind kind, QString message,
                       std::optional<PanelResponse> response = std::nullopt,
                       PanelHttpInnerError inner = PanelHttpInnerError::none);

    PanelHttpFailureKind kind() const { return m_kind; }
    PanelHttpInnerError inner() const { return m_inner; }
    const std::optional<PanelResponse> &response() const { return m_response; }
    QString message() const { return m_message; }

    // True when the request may have reached the server (any of it was written or any of
    // a reply was read). Only requests that never left may be sent again after a change.
    bool mayHaveReachedServer() const { return m_mayHaveReachedServer; }
    void setMayHaveReachedServer(bool value) { m_mayHaveReachedServer = value; }

    QString toString() const;
    const char *what() const noexcept override { return m_what.c_str(); }

    static const char *kindName(PanelHttpFailureKind kind);

private:
    PanelHttpFailureKind m_kind;
    QString m_message;
    std::optional<PanelResponse> m_response;
    PanelHttpInnerError m_inner;
    bool m_mayHaveReachedServer = true;
    std::string m_what;
};
