/*
 * Maps an action to its time limit with one switch; the result is unscaled, so scaled() has to be
 * applied separately.
 */
#include "clash/request_timing.h"

using namespace std::chrono_literals;

std::chrono::milliseconds RequestTiming::limitFor(ActionMethod method)
{
    switch (method) {
    case ActionMethod::getProxies:
        return 5s;
    case ActionMethod::asyncTestDelay:
        return 6s;
    case ActionMethod::updateGeoData:
    case ActionMethod::updateExternalProvider:
        return 60s;
    case ActionMethod::updateConfig:
    case ActionMethod::getConfig:
    case ActionMethod::setupConfig:
        return 120s;
    // An action without its own case lands here.
    default:
        return 30s;
    }
}
