#pragma once

#include "ostrel_panel/models/subscribe_data.h"

#include <QCoro/QCoroTask>

// The user's current subscription.
class SubscribeService {
public:
    // Fails with the format error "无法解析订阅数据" when the reply or its "data" is no
    // object.
    QCoro::Task<SubscribeData> getSubscribe();
};
