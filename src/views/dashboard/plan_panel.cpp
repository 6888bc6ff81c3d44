#include "views/dashboard/plan_panel.h"

#include "ostrel_panel/services/subscribe_service.h"
#include "ostrel_panel/storage/panel_storage.h"

#include <QPointer>

namespace {
QPointer<PlanPanel> &slot()
{
    static QPointer<PlanPanel> panel;
    return panel;
}
} // namespace

PlanPanel *PlanPanel::processInstance()
{
    if (slot())
        return slot();
    // Lives as long as the process, like the panel client it talks through.
    static auto *clientPanel = new PlanPanel(nullptr);
    return clientPanel;
}

void PlanPanel::setProcessInstance(PlanPanel *panel)
{
    slot() = panel;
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
