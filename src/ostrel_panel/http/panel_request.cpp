/*
 * Builds requests, keeps their header lists and composes the final address. Both header lookups,
 * of requests and of replies, compare names without regard to case and take the first match. The
 * address is put together only when url() is called, so a base address or header changed before
 * that still takes effect.
 */
#include "ostrel_panel/http/panel_request.h"

#include "ostrel_panel/http/panel_response.h"

#include <QUrlQuery>

PanelRequest PanelRequest::get(const QString &path, QList<QPair<QString, QString>> query)
{
    PanelRequest request;
    request.method = "GET";
    request.path = path;
    request.query = std::move(query);
    return request;
}

PanelRequest PanelRequest::post(const QString &path, nlohmann::ordered_json body)
{
    PanelRequest request;
    request.method = "POST";
    request.path = path;
    request.body = std::move(body);
    // Overrides the default of true, since a second POST could repeat a change on the server.
    request.repeatable = false;
    return request;
}

// Replaces the value of the first entry with this name and keeps that entry's spelling and place;
// a new name goes to the end. Setting "accept" after "Accept" therefore leaves one entry.
void PanelRequest::setHeader(const QByteArray &name, const QByteArray &value)
{
    for (auto &entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            return;
        }
    }
    headers.append({name, value});
}

QByteArray PanelRequest::header(const QByteArray &name) const
{
    for (const auto &entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return entry.second;
    }
    // A missing header cannot be told from an empty one by isEmpty().
    return {};
}

QUrl PanelRequest::url() const
{
    // The path is appended to the base address as text; doubled slashes after the scheme
    // are folded so "http://host/" + "/user/info" gives "http://host/user/info".
    QString text = path;
    // A path that is already a full address is used as it stands, without the base address or any
    // folding.
    if (!text.startsWith(QStringLiteral("http:")) && !text.startsWith(QStringLiteral("https:"))) {
        text = baseUrl + path;
        const qsizetype schemeEnd = text.indexOf(QStringLiteral(":/"));
        // A second ":/" means that the text holds another address, for example inside a query,
        // whose slashes must not be folded.
        if (schemeEnd >= 0 && text.indexOf(QStringLiteral(":/"), schemeEnd + 2) < 0) {
            QString rest = text.mid(schemeEnd + 2);
            rest.replace(QStringLiteral("//"), QStringLiteral("/"));
            text = text.left(schemeEnd + 2) + rest;
        }
    }
    QUrl url(text);
    if (!query.isEmpty()) {
        // Starts from the query already in the address, so its items stay and the new ones follow
        // them.
        QUrlQuery urlQuery(url);
        // Encoding first keeps separators inside a value from being read as syntax: "a&b" goes out
        // as "a%26b".
        for (const auto &[key, value] : query)
            urlQuery.addQueryItem(QString::fromUtf8(QUrl::toPercentEncoding(key)),
                                  QString::fromUtf8(QUrl::toPercentEncoding(value)));
        url.setQuery(urlQuery);
    }
    return url;
}

QByteArray PanelResponse::header(const QByteArray &name) const
{
    for (const auto &entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return entry.second;
    }
    return {};
}
