/*
 * Fetches the node list with one GET and reads each element as a record; a reply whose "data" is
 * no list gives an empty vector.
 */
#include "ostrel_panel/services/node_service.h"

#include "ostrel_panel/services/panel_call.h"
#include "ostrel_panel/services/panel_reply.h"

NodeService::NodeService(PanelHttp &http)
    : m_http(&http)
{
}

QCoro::Task<std::vector<ServerNode>> NodeService::fetchNodes()
{
    const PanelResponse response =
        co_await PanelCall::get(*m_http, QStringLiteral("/user/server/fetch"));
    co_return PanelReply::dataList(response, serverNodeFromJson);
}
