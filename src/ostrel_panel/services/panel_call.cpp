/*
 * Sends one request through the client that the given PanelHttp supplies; get and post only build
 * the request and go through send. The PanelHttp is held by reference, so it must live until the
 * task has ended.
 */
#include "ostrel_panel/services/panel_call.h"

#include "ostrel_panel/http/panel_http.h"

#include <QDateTime>

namespace PanelCall {

QCoro::Task<PanelResponse> send(PanelHttp &http, PanelRequest request)
{
    auto client = co_await http.client();
    co_return co_await client->fetch(std::move(request));
}

QCoro::Task<PanelResponse> get(PanelHttp &http, QString path, QList<QPair<QString, QString>> query)
{
    co_return co_await send(http, PanelRequest::get(path, std::move(query)));
}

QCoro::Task<PanelResponse> post(PanelHttp &http, QString path, nlohmann::ordered_json body)
{
    co_return co_await send(http, PanelRequest::post(path, std::move(body)));
}

QString cacheBreaker()
{
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

} // namespace PanelCall
