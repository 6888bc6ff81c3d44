#pragma once

#include "controller/profile_applier.h"

#include <QtGlobal>

#include <optional>

class AppStateCells;
class ClashCore;
class ConfigCells;
class GlobalState;
class ProfileOperations;

// Sets the core up with the current profile's own configuration and the settings a running
// core takes live (ports, mode, log level, LAN, IPv6, TUN). A refused setup sends the last
// accepted one again and fails with the core's text.
class CoreProfileApplier : public ProfileApplier {
public:
    // Everything given must outlive this object.
    CoreProfileApplier(GlobalState &state, AppStateCells &app, ConfigCells &config, ClashCore &core,
                       const ProfileOperations &profiles);

    CoreState coreState() const override;
    QCoro::Task<> applyProfile() override;
    QCoro::Task<> setupConfig(std::optional<bool> enableTun) override;
    bool needsReapply() const override;
    QCoro::Task<bool> requestAdmin(bool wanted) override;
    QCoro::Task<> updateClashConfig() override;
    QCoro::Task<> updateGroups() override;
    QCoro::Task<> updateProviders() override;

    // The modification time of the profile file last set up with success.
    std::optional<qint64> lastProfileModified() const { return m_lastProfileModified; }

private:
    GlobalState &m_state;
    AppStateCells &m_app;
    ConfigCells &m_config;
    ClashCore &m_core;
    const ProfileOperations &m_profiles;
    std::optional<qint64> m_lastProfileModified;
};
