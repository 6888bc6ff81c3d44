#pragma once

// The world of one run of the shell over fakes: the standalone world's cells and screen
// context, the login gate over a fake panel login, the shell's model, the window chrome and
// an idle dashboard, each the process's instance while it lives. Tests that use it add
// tools/gallery to their include path.

#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "cells/view_state.h"
#include "pages/auth_gate_state.h"
#include "pages/home_model.h"
#include "pages/window_chrome.h"
#include "standalone_dashboard.h"
#include "standalone_world.h"
#include "state/message_manager.h"
#include "state/state.h"
#include "support/fake_panel_auth.h"

// The world of one run of the shell, with the tickets switch of the remote configuration, the
// fakes around the gate and the dashboard's services.
struct Shell {
    explicit Shell(bool tickets = true)
        : ticketsEnabled(tickets)
    {
        gate.setContext(&world.context);
        GlobalState::setProcessInstance(&state);
        PanelAuth::setProcessInstance(&auth);
        AuthGateState::setProcessInstance(&gate);
        HomeModel::setProcessInstance(&home);
        WindowChrome::setProcessInstance(&chrome);
    }
    ~Shell()
    {
        WindowChrome::setProcessInstance(nullptr);
        HomeModel::setProcessInstance(nullptr);
        AuthGateState::setProcessInstance(nullptr);
        PanelAuth::setProcessInstance(nullptr);
        GlobalState::setProcessInstance(nullptr);
    }

    // Whether the gate left the rest of the application alone: nothing imported, nothing
    // stopped, no notice.
    bool untouched() const
    {
        return world.commands.imports == 0 && world.commands.statusChanges.isEmpty() &&
               state.messages()->currentText().isEmpty() && state.messages()->pendingCount() == 0;
    }

    bool ticketsEnabled;
    StandaloneWorld world{nullptr, [this] { return ticketsEnabled; }};
    GlobalState &state = world.state;
    AppStateCells &app = world.app;
    ConfigCells &config = world.config;
    ViewState &view = world.view;
    FakePanelAuth auth;
    AuthGateState gate{auth};
    HomeModel home{view, app, config};
    WindowChrome chrome{app, config};
    // The dashboard over the same cells, idle.
    StandaloneDashboard dashboard{world.context};
};
