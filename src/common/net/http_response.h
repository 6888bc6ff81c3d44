#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The whole answer of one HTTP request, whatever its status.
struct HttpResponse {
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The first header of that name (case-insensitive), or an empty array.
    QByteArray header(QByteArrayView name) const;
    bool isSuccess() const { return status >= 200 && status <= 299; }
    // Throws HttpError of kind BadResponse for a status outside 200 to 299.
    void ensureSuccess() const;
};
