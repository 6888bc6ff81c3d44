#pragma once

#include "ostrel_panel/http/panel_http.h"
#include "ostrel_panel/models/subscribe_data.h"

#include <QCoro/QCoroTask>

// The user's current subscription.
class SubscribeService {
public:
    // The panel client it talks through; the process's own unless given. A service must
    // outlive the calls it starts.
    explicit SubscribeService(PanelHttp &http = PanelHttp::instance());

    // Fails with the format error "无法解析订阅数据" when the reply or its "data" is no
    // object.
    QCoro::Task<SubscribeData> getSubscribe();

private:
    PanelHttp *m_http;
};
