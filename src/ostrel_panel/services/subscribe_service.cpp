#include "ostrel_panel/services/subscribe_service.h"

#include "ostrel_panel/api/panel_format_error.h"
#include "ostrel_panel/http/panel_http.h"
#include "ostrel_panel/services/panel_call.h"
#include "ostrel_panel/services/panel_reply.h"

SubscribeService::SubscribeService(PanelHttp &http)
    : m_http(&http)
{
}

QCoro::Task<SubscribeData> SubscribeService::getSubscribe()
{
    PanelRequest request = PanelRequest::get(QStringLiteral("/user/getSubscribe"),
                                             {{QStringLiteral("ts"), PanelCall::cacheBreaker()}});
    // The subscription has its own receive and send limits; they match the client's
    // (90 s and 45 s) and come from the same place so tests can shorten them.
    request.timeouts = m_http->timings().timeouts;
    const PanelResponse response = co_await PanelCall::send(*m_http, std::move(request));
    const nlohmann::ordered_json *data = PanelReply::dataObject(response);
    if (!data)
        throw PanelFormatError(QStringLiteral("无法解析订阅数据"));
    co_return subscribeDataFromJson(*data);
}
