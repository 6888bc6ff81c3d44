#pragma once

#include "models/core_limit.h"
#include "models/delay.h"
#include "models/log.h"
#include "models/tracker_info.h"

#include <QString>

// Receives the messages the core pushes without a request.
class AppMessageListener {
public:
    virtual ~AppMessageListener() = default;

    virtual void onLog(const Log &log) = 0;
    virtual void onDelay(const Delay &delay) = 0;
    virtual void onRequest(const TrackerInfo &request) = 0;
    // A provider has finished loading.
    virtual void onLoaded(const QString &providerName) = 0;
    // A job of the core left members out because a pattern went past a limit.
    virtual void onLimit(const CoreLimit &limit) = 0;
};
