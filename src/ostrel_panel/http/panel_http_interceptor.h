#pragma once

#include "ostrel_panel/http/panel_http_exception.h"
#include "ostrel_panel/http/panel_request.h"
#include "ostrel_panel/http/panel_response.h"

#include <QCoro/QCoroTask>

#include <memory>

class PanelHttpClient;

// The two hooks of a client: one runs before every request is sent, the other on every
// failure and either completes the request with a reply or raises a failure.
class PanelHttpInterceptor {
public:
    virtual ~PanelHttpInterceptor() = default;

    virtual QCoro::Task<PanelRequest> onRequest(PanelRequest request) = 0;
    virtual QCoro::Task<PanelResponse> onError(PanelRequest request, PanelHttpException failure,
                                               std::shared_ptr<PanelHttpClient> client) = 0;
};
