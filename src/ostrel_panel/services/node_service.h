#pragma once

#include "ostrel_panel/models/server_node.h"

#include <QCoro/QCoroTask>

#include <vector>

// The node status list.
class NodeService {
public:
    QCoro::Task<std::vector<ServerNode>> fetchNodes();
};
