#pragma once

#include "ostrel_panel/http/panel_http_timeouts.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <optional>

// One request to the panel. The address is the base address followed by the path; the
// hooks of the main client may replace the base address and add headers before sending.
struct PanelRequest {
    // Name of the per-request marker set once a request was retried through the direct
    // client; it never goes to the server.
    static constexpr const char *kDirectRetriedMarker = "__panel_http_direct_retried";

    QByteArray method = "GET";
    QString baseUrl;
    QString path;
    QList<QPair<QString, QString>> query;
    std::optional<nlohmann::ordered_json> body;
    QList<QPair<QByteArray, QByteArray>> headers;
    std::optional<PanelHttpTimeouts> timeouts;
    bool directRetried = false;
    // True when sending the request twice does no harm. A request that changes something
    // on the server is sent again only when it provably never left this machine.
    bool repeatable = true;
    // The token of a session this request ends (a logout), sent instead of the stored one: a
    // refusal of it says nothing of the session stored now, which it leaves alone.
    std::optional<QString> endedToken;

    static PanelRequest get(const QString &path, QList<QPair<QString, QString>> query = {});
    // A POST is treated as not repeatable unless the caller says otherwise.
    static PanelRequest post(const QString &path, nlohmann::ordered_json body);

    void setHeader(const QByteArray &name, const QByteArray &value);
    QByteArray header(const QByteArray &name) const;
    QUrl url() const;
};
