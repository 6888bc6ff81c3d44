#pragma once

#include "cells/state_refs.h"
#include "common/async/debouncer.h"
#include "manager/dashboard_refresh_manager.h"
#include "manager/detection_state.h"
#include "views/dashboard/dashboard_context.h"

// The dashboard's services over a standalone state (a StandaloneWorld's or a test's own): its
// own debouncer, an idle address detector and refresh ticker, no controller operations and
// no stored title; the process's dashboard context while it lives. The state must outlive it.
class StandaloneDashboard {
public:
    explicit StandaloneDashboard(StateRefs refs)
        : detection(refs.state, debouncer, {})
        , context(DashboardContext::Services{
              .state = refs.state,
              .app = refs.app,
              .config = refs.config,
              .view = refs.view,
              .debouncer = debouncer,
              .detection = detection,
              .refresh = refresh,
              .operations = {},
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
