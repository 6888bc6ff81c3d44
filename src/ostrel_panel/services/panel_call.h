#pragma once

#include "ostrel_panel/http/panel_request.h"
#include "ostrel_panel/http/panel_response.h"

class PanelHttp;

#include <QCoro/QCoroTask>

// Sends a request through the main client of the given PanelHttp.
namespace PanelCall {

QCoro::Task<PanelResponse> send(PanelHttp &http, PanelRequest request);
QCoro::Task<PanelResponse> get(PanelHttp &http, QString path,
                               QList<QPair<QString, QString>> query = {});
// A POST that changes something on the server: never sent twice unless it never left.
QCoro::Task<PanelResponse> post(PanelHttp &http, QString path, nlohmann::ordered_json body);

// The current time in Unix milliseconds, the cache breaker "ts" of some queries.
QString cacheBreaker();

} // namespace PanelCall
