/*
 * Reads plans from one path: the whole catalogue without an id, a single plan with one. Unusable
 * "data" means an empty list for the first and a thrown state error for the second.
 */
#include "ostrel_panel/services/plan_service.h"

#include "ostrel_panel/api/panel_state_error.h"
#include "ostrel_panel/services/panel_call.h"
#include "ostrel_panel/services/panel_reply.h"

#include <algorithm>

PlanService::PlanService(PanelHttp &http)
    : m_http(&http)
{
}

QCoro::Task<std::vector<Plan>> PlanService::fetchPlans()
{
    const PanelResponse response =
        co_await PanelCall::get(*m_http, QStringLiteral("/guest/plan/fetch"));
    std::vector<Plan> plans = PanelReply::dataList(response, planFromJson);
    std::erase_if(plans, [](const Plan &plan) { return plan.show != 1; });
    // Stable, so plans with equal positions keep the panel's order: A, B, C with sort 2, 1, 1 come
    // out as B, C, A.
    std::stable_sort(plans.begin(), plans.end(),
                     [](const Plan &a, const Plan &b) { return a.sort < b.sort; });
    co_return plans;
}

QCoro::Task<Plan> PlanService::fetchPlanById(qint64 planId)
{
    QList<QPair<QString, QString>> query = {{QStringLiteral("id"), QString::number(planId)}};
    const PanelResponse response =
        co_await PanelCall::get(*m_http, QStringLiteral("/guest/plan/fetch"), std::move(query));
    const nlohmann::ordered_json *data = PanelReply::dataObject(response);
    if (!data)
        throw PanelStateError(QStringLiteral("Invalid plan response"));
    // The show filter of the list does not apply here, so an unlisted plan can be fetched by its
    // id.
    co_return planFromJson(*data);
}
