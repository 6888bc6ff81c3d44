#pragma once

class AppStateCells;
class ConfigCells;
class GlobalState;
class ViewState;

// The application's state as the controller, the core manager and the screens each work over
// it: the global state, the state cells, the configuration cells and the view state derived
// from them. Each must outlive whatever is given them.
struct StateRefs {
    GlobalState &state;
    AppStateCells &app;
    ConfigCells &config;
    ViewState &view;
};
