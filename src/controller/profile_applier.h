#pragma once

#include "models/core_state.h"

#include <QCoro/QCoroTask>

#include <optional>

// What the controller's start and recovery paths need from the setting up of the core's
// configuration. Each operation throws on failure; the controller decides whether a failure
// becomes a notice, a dialog or a log line.
class ProfileApplier {
public:
    virtual ~ProfileApplier() = default;

    // What the core is told beyond its configuration (VPN settings, profile name, ...).
    virtual CoreState coreState() const = 0;
    // The full apply: garbage collection in the core, the setup, then groups and providers.
    virtual QCoro::Task<> applyProfile() = 0;
    // The core process was replaced: an apply still running spoke to the old one.
    virtual void coreReplaced() {}
    // Sends the current profile to the core; `enableTun`, when given, stands for the TUN
    // setting. A refused setup is rolled back to the last accepted one and thrown.
    virtual QCoro::Task<> setupConfig(std::optional<bool> enableTun) = 0;
    // Whether the core must be set up again to run what the settings say: none of its setups
    // succeeded, the profile file changed since the last one, or what a setup is built from
    // (the overrides, the script, the switches...) differs from what the core took since.
    virtual bool needsReapply() const = 0;
    // Makes sure the core may run TUN when it is wanted; false when the core had to be
    // restarted instead (the restart applied the profile again).
    virtual QCoro::Task<bool> requestAdmin(bool wanted) = 0;
    // The live update of a running core with the current settings.
    virtual QCoro::Task<> updateClashConfig() = 0;
    // The core's proxy groups and providers into their state cells.
    virtual QCoro::Task<> updateGroups() = 0;
    virtual QCoro::Task<> updateProviders() = 0;
};
