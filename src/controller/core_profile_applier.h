#pragma once

#include "controller/profile_applier.h"
#include "core_config/setup_inputs.h"
#include "enum/enums.h"
#include "models/clash_config.h"
#include "models/update_params.h"

#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

class AppStateCells;
class ClashCore;
class ConfigCells;
class CoreConfigBuilder;
class GlobalState;
class PackedSetupParams;
class ProfileOperations;
class ViewState;

// Sets the core up with the configuration built from the current profile, the user's script
// and the overrides, and updates a running core with the overrides it takes live. A refused
// setup sends the last accepted one again and fails with the core's text. An apply asked for
// while another one runs from the very same inputs waits for that one instead of setting the
// core up a second time (a new profile both changes the selection and asks for an apply).
// It remembers what the core runs, so that a start sets the core up again when anything the
// setup is built from differs from it, and which port the core listens on.
class CoreProfileApplier : public ProfileApplier {
public:
    struct Seams {
        // The administrator prompt that lets the core run TUN.
        std::function<QCoro::Task<AuthorizeCode>()> authorizeCore;
        // Restarts the core process and applies the profile again (the controller's).
        std::function<QCoro::Task<>()> restartCore;
        // Loads the groups again soon, after a first load found none (the controller's
        // debounced load); without it the load is only logged.
        std::function<void()> updateGroupsLater;
    };

    // Everything given must outlive this object.
    CoreProfileApplier(GlobalState &state, AppStateCells &app, ConfigCells &config, ViewState &view,
                       ClashCore &core, ProfileOperations &profiles,
                       const CoreConfigBuilder &builder, Seams seams = {});

    // The controller's operations exist only once it does.
    void setSeams(Seams seams) { m_seams = std::move(seams); }

    CoreState coreState() const override;
    QCoro::Task<> applyProfile() override;
    void coreReplaced() override;
    QCoro::Task<> setupConfig(std::optional<bool> enableTun) override;
    bool needsReapply() const override;
    QCoro::Task<bool> requestAdmin(bool wanted) override;
    QCoro::Task<> updateClashConfig() override;
    QCoro::Task<> updateGroups() override;
    QCoro::Task<> updateProviders() override;

private:
    // What the core runs: the overrides of the last setup it took (TUN's switch as really
    // on), the rest of what that setup was built from, and the live update it took since.
    struct CoreRuns {
        ClashConfig overrides;
        SetupInputs inputs;
        std::optional<UpdateParams> live;
    };
    struct ApplyInputs;
    struct ApplyRun;
    ApplyInputs currentInputs() const;
    QCoro::Task<> applyOnce();
    QCoro::Task<> rollbackConfig();
    void backupSuccessfulConfig(PackedSetupParams params);
    // Whether a setup from `overrides` would give the core what it runs.
    bool runsOverrides(const CoreRuns &runs, const ClashConfig &overrides) const;
    // Records what the core runs and shows the port it listens on.
    void setCoreRuns(CoreRuns runs);

    GlobalState &m_state;
    AppStateCells &m_app;
    ConfigCells &m_config;
    ViewState &m_view;
    ClashCore &m_core;
    ProfileOperations &m_profiles;
    const CoreConfigBuilder &m_builder;
    Seams m_seams;
    std::optional<qint64> m_lastProfileModified;
    std::optional<CoreRuns> m_coreRuns;
    quint64 m_coreEpoch = 0;
    std::shared_ptr<ApplyRun> m_running; // the apply in progress, if any
};
