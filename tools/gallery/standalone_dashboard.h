#pragma once

#include "common/async/debouncer.h"
#include "manager/dashboard_refresh_manager.h"
#include "manager/detection_state.h"
#include "screen_context/screen_context.h"
#include "views/dashboard/dashboard_context.h"

// The dashboard's services over a standalone world's screen context: its own debouncer, an
// idle address detector and refresh ticker and no stored title; the process's dashboard
// context while it lives. The screen context must outlive it.
class StandaloneDashboard {
public:
    explicit StandaloneDashboard(ScreenContext &screens)
        : detection(screens.state(), debouncer, {})
        , context(DashboardContext::Services{
              .screens = screens,
              .debouncer = debouncer,
              .detection = detection,
              .refresh = refresh,
          })
    {
        DashboardContext::setProcessInstance(&context);
    }
    ~StandaloneDashboard() { DashboardContext::setProcessInstance(nullptr); }
    StandaloneDashboard(const StandaloneDashboard &) = delete;
    StandaloneDashboard &operator=(const StandaloneDashboard &) = delete;

    Debouncer debouncer;
    DetectionState detection;
    DashboardRefreshManager refresh;
    DashboardContext context;
};
