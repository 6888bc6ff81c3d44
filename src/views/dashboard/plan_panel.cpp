#include "views/dashboard/plan_panel.h"

#include "ostrel_panel/services/subscribe_service.h"
#include "ostrel_panel/storage/panel_storage.h"

PlanPanel *PlanPanel::processInstance()
{
    if (PlanPanel *set = ProcessInstance::processInstance())
        return set;
    // Lives as long as the process, like the panel client it talks through.
    static auto *clientPanel = new PlanPanel(nullptr);
    return clientPanel;
}

QCoro::Task<std::optional<QString>> PlanPanel::token()
{
    co_return co_await PanelStorage::instance().getToken();
}

QCoro::Task<SubscribeData> PlanPanel::subscription()
{
    SubscribeService service;
    co_return co_await service.getSubscribe();
}
