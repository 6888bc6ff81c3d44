#pragma once

#include "ostrel_panel/http/panel_request.h"
#include "ostrel_panel/http/panel_response.h"

#include <QCoro/QCoroTask>

// Sends a request through the shared main client of PanelHttp.
namespace PanelCall {

QCoro::Task<PanelResponse> send(PanelRequest request);
QCoro::Task<PanelResponse> get(QString path, QList<QPair<QString, QString>> query = {});
// A POST that changes something on the server: never sent twice unless it never left.
QCoro::Task<PanelResponse> post(QString path, nlohmann::ordered_json body);

// The current time in Unix milliseconds, the cache breaker "ts" of some queries.
QString cacheBreaker();

} // namespace PanelCall
