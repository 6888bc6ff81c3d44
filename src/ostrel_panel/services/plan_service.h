#pragma once

#include "ostrel_panel/http/panel_http.h"
#include "ostrel_panel/models/plan.h"

#include <QCoro/QCoroTask>

#include <vector>

// The plan catalogue.
class PlanService {
public:
    // The panel client it talks through; the process's own unless given. A service must
    // outlive the calls it starts.
    explicit PlanService(PanelHttp &http = PanelHttp::instance());

    // The listed plans (show 1) by their sort position.
    QCoro::Task<std::vector<Plan>> fetchPlans();
    // Fails with the state error "Invalid plan response" when "data" is no object.
    QCoro::Task<Plan> fetchPlanById(qint64 planId);

private:
    PanelHttp *m_http;
};
