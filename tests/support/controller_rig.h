#pragma once

// The application's state and cells, the typed core link, the configuration builder, the
// setup with rollback and the controller over a core link the test gives (the live stand-in
// core or a fake transport), without the rest of the application. The configuration of a
// profile is what `profiles` gives for its id.

#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "cells/view_state.h"
#include "clash/clash_core.h"
#include "common/async/debouncer.h"
#include "common/profiles/profile_operations.h"
#include "common/profiles/profile_store.h"
#include "controller/app_controller.h"
#include "controller/core_profile_applier.h"
#include "core_config/core_config_builder.h"
#include "state/config_saver.h"
#include "state/state.h"
#include "support/live_core.h"

#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <functional>

struct ControllerRig {
    using ProfileSource = std::function<Json(const QString &id)>;

    ControllerRig(ClashHandlerInterface &link, const QString &home, const Config &initial,
                  ProfileSource profiles)
        : profileSource(std::move(profiles))
        , configured((state.setConfig(initial), true))
        , core(&link, home)
    {
        state.setCoreListener(
            {[this] { return core.startListener(); }, [this] { return core.stopListener(); }});
    }

    ProfileSource profileSource;
    GlobalState state;
    bool configured; // the cells start from the initial configuration
    AppStateCells app{state};
    ConfigCells config{state};
    ViewState view{state, app, config, [] { return true; }};
    ClashCore core;
    QTemporaryDir dir;
    ProfileStore store{
        ProfileStore::Locations{dir.filePath(QStringLiteral("profiles")), dir.path()}};
    NoValidation validation;
    ProfileOperations operations{
        store,
        [](QString, std::shared_ptr<CancelToken>) -> QCoro::Task<HttpResponse> {
            co_return HttpResponse{};
        },
        validation};
    CoreConfigBuilder builder{CoreConfigBuilder::Sources{
        .config = [this]() -> const Config & { return state.config(); },
        .profileConfig = [this](QString id) -> QCoro::Task<Json> { co_return profileSource(id); },
        .uiPath = [] { return QStringLiteral("/tmp/ui"); },
        .providersFilePath = [](const QString &, const QString &,
                                const QString &) { return QString(); },
        .remoteHostsMapping = [] { return Json::object(); },
        .scriptRunnerPath =
            qEnvironmentVariable("TAVRIX_BIN_DIR") + QStringLiteral("/tavrix-script-runner"),
    }};
    CoreProfileApplier applier{state, app, config, view, core, operations, builder};
    IdlePlatform platform;
    Debouncer debouncer;
    ConfigSaver saver{state, debouncer, [](Config) -> QCoro::Task<bool> { co_return true; }};
    AppController controller{AppController::Services{
        {state, app, config, view}, core, saver, debouncer, applier, platform, nullptr}};
};
