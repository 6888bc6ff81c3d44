#include "controller/core_profile_applier.h"

#include "clash/clash_core.h"
#include "common/base/common_print.h"
#include "common/profiles/profile_operations.h"
#include "models/setup_params.h"
#include "models/update_params.h"
#include "providers/app_state_cells.h"
#include "providers/config_cells.h"
#include "state.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {
UpdateParams liveParams(const ClashConfig &patch, bool tun)
{
    UpdateParams params;
    params.tun = patch.tun;
    params.tun.enable = tun;
    params.mixedPort = patch.mixedPort;
    params.allowLan = patch.allowLan;
    params.findProcessMode = patch.findProcessMode;
    params.mode = patch.mode;
    params.logLevel = patch.logLevel;
    params.ipv6 = patch.ipv6;
    params.tcpConcurrent = patch.tcpConcurrent;
    params.externalController = patch.externalController;
    params.unifiedDelay = patch.unifiedDelay;
    return params;
}
} // namespace

CoreProfileApplier::CoreProfileApplier(GlobalState &state, AppStateCells &app, ConfigCells &config,
                                       ClashCore &core, const ProfileOperations &profiles)
    : m_state(state)
    , m_app(app)
    , m_config(config)
    , m_core(core)
    , m_profiles(profiles)
{
}

CoreState CoreProfileApplier::coreState() const
{
    const Config &config = m_state.config();
    CoreState state;
    state.vpnProps = config.vpnProps;
    state.onlyStatisticsProxy = config.appSetting.onlyStatisticsProxy;
    if (const Profile *profile = config.currentProfile())
        state.currentProfileName = profile->label.value_or(profile->id);
    state.bypassDomain = config.networkProps.bypassDomain;
    return state;
}

QCoro::Task<> CoreProfileApplier::applyProfile()
{
    co_await m_core.requestGc();
    co_await setupConfig(std::nullopt);
    co_await updateGroups();
    co_await updateProviders();
}

QCoro::Task<> CoreProfileApplier::setupConfig(std::optional<bool> enableTun)
{
    const Config config = m_state.config();
    const ClashConfig &patch = config.patchClashConfig;
    const bool tun = enableTun.value_or(patch.tun.enable);
    const bool allowed = co_await requestAdmin(tun);
    if (!allowed)
        co_return;

    SetupParams params;
    Json document = Json::object();
    std::optional<qint64> modified;
    if (const Profile *profile = config.currentProfile()) {
        modified = m_profiles.profileLastModified(*profile);
        if (modified)
            document = co_await m_core.getConfig(profile->id);
        params.selectedMap = profile->selectedMap;
    }
    // The live settings as the core reads them from a whole configuration.
    const Json live = toJson(liveParams(patch, tun));
    for (const char *key : {"mixed-port", "allow-lan", "mode", "log-level", "ipv6", "tun"}) {
        if (live.contains(key))
            document[key] = live[key];
    }
    params.config = document;
    params.testUrl = config.appSetting.testUrl;

    const QString error = co_await m_core.setupConfig(params);
    if (!error.isEmpty()) {
        if (m_state.lastSuccessfulSetupParams)
            co_await m_core.setupConfig(*m_state.lastSuccessfulSetupParams);
        else
            CommonPrint::log(
                QStringLiteral("[ClashConfig] no accepted configuration to return to"));
        throw std::runtime_error(error.toStdString());
    }
    m_state.lastSuccessfulSetupParams = params;
    m_lastProfileModified = modified;
}

bool CoreProfileApplier::needsReapply() const
{
    const Profile *profile = m_state.config().currentProfile();
    const std::optional<qint64> modified =
        profile ? m_profiles.profileLastModified(*profile) : std::nullopt;
    return !(modified && m_lastProfileModified && *m_lastProfileModified >= *modified);
}

QCoro::Task<bool> CoreProfileApplier::requestAdmin(bool wanted)
{
    m_app.realTunEnable()->setValue(wanted);
    co_return true;
}

QCoro::Task<> CoreProfileApplier::updateClashConfig()
{
    const ClashConfig patch = m_config.patchClashConfig()->value();
    const bool allowed = co_await requestAdmin(patch.tun.enable);
    if (!allowed)
        co_return;
    const QString error = co_await m_core.updateConfig(liveParams(patch, patch.tun.enable));
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());
}

QCoro::Task<> CoreProfileApplier::updateGroups()
{
    m_app.groups()->setValue(co_await m_core.getProxiesGroups());
}

QCoro::Task<> CoreProfileApplier::updateProviders()
{
    m_app.providers()->setValue(co_await m_core.getExternalProviders());
}
