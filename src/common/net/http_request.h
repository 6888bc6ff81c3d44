#pragma once

#include "common/async/cancel_token.h"
#include "common/net/http_limits.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <memory>

// One GET request: where, with which headers, within which limits, and an optional cancel
// handle that can abort it.
struct HttpRequest {
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    HttpLimits limits;
    std::shared_ptr<CancelToken> cancel;
};
