#pragma once

#include "ostrel_panel/http/panel_http.h"
#include "ostrel_panel/models/server_node.h"

#include <QCoro/QCoroTask>

#include <vector>

// The node status list.
class NodeService {
public:
    // The panel client it talks through; the process's own unless given. A service must
    // outlive the calls it starts.
    explicit NodeService(PanelHttp &http = PanelHttp::instance());

    QCoro::Task<std::vector<ServerNode>> fetchNodes();

private:
    PanelHttp *m_http;
};
