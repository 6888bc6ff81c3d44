#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <nlohmann/json.hpp>

// One reply of the panel. A reply of a JSON content type arrives decoded; any other reply
// arrives as a JSON string holding its text; an empty reply is null.
struct PanelResponse {
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    nlohmann::ordered_json body;
    QUrl url;

    QByteArray header(const QByteArray &name) const;

    bool operator==(const PanelResponse &) const = default;
};
