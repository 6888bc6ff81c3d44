#include "controller/core_profile_applier.h"

#include "cells/app_state_cells.h"
#include "cells/cell_operations.h"
#include "cells/config_cells.h"
#include "cells/view_state.h"
#include "clash/clash_core.h"
#include "common/async/guarded_call.h"
#include "common/base/common_print.h"
#include "common/profiles/profile_operations.h"
#include "controller/group_loader.h"
#include "controller/limit_notices.h"
#include "core_config/core_config_builder.h"
#include "l10n/app_localizations.h"
#include "models/setup_params.h"
#include "models/update_params.h"
#include "state/state.h"

#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <exception>
#include <memory>
#include <stdexcept>

namespace {
void applierLog(const QString &text)
{
    CommonPrint::log(text);
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

CoreProfileApplier::CoreProfileApplier(GlobalState &state, AppStateCells &app, ConfigCells &config,
                                       ViewState &view, ClashCore &core,
                                       ProfileOperations &profiles,
                                       const CoreConfigBuilder &builder, Seams seams)
    : m_state(state)
    , m_app(app)
    , m_config(config)
    , m_view(view)
    , m_core(core)
    , m_profiles(profiles)
    , m_builder(builder)
    , m_seams(std::move(seams))
{
}

CoreState CoreProfileApplier::coreState() const
{
    return m_builder.getCoreState();
}

// What an apply is built from: the configuration (less what only the interface reads), the
// profile's file, whether TUN really runs and which core process is spoken to.
struct CoreProfileApplier::ApplyInputs {
    Config config;
    std::optional<qint64> profileModified;
    bool realTun = false;
    quint64 coreEpoch = 0;

    bool operator==(const ApplyInputs &) const = default;
};

struct CoreProfileApplier::ApplyRun {
    ApplyInputs inputs;
    QPromise<void> finished;
    std::exception_ptr failure;
};

CoreProfileApplier::ApplyInputs CoreProfileApplier::currentInputs() const
{
    ApplyInputs inputs;
    inputs.config = m_state.config();
    inputs.config.themeProps = {};
    inputs.config.windowProps = {};
    inputs.config.proxiesStyle = {};
    inputs.config.hotKeyActions = {};
    inputs.config.dav = {};
    const Profile *profile = inputs.config.currentProfile();
    inputs.profileModified = profile ? m_profiles.profileLastModified(*profile) : std::nullopt;
    inputs.realTun = m_app.realTunEnable()->value();
    inputs.coreEpoch = m_coreEpoch;
    return inputs;
}

QCoro::Task<> CoreProfileApplier::applyProfile()
{
    ApplyInputs inputs = currentInputs();
    if (m_running && m_running->inputs == inputs) {
        // The apply that runs reads what this one would: its outcome is this one's.
        const std::shared_ptr<ApplyRun> run = m_running;
        QFuture<void> finished = run->finished.future();
        co_await finished;
        if (run->failure)
            std::rethrow_exception(run->failure);
        co_return;
    }
    auto run = std::make_shared<ApplyRun>();
    run->inputs = std::move(inputs);
    run->finished.start();
    m_running = run;
    try {
        co_await applyOnce();
    } catch (...) {
        run->failure = std::current_exception();
    }
    // Still ours unless a later apply from other inputs started meanwhile.
    if (m_running == run)
        m_running.reset();
    run->finished.finish();
    if (run->failure)
        std::rethrow_exception(run->failure);
}

QCoro::Task<> CoreProfileApplier::applyOnce()
{
    co_await m_core.requestGc();
    // A failed setup is shown and the core's groups and providers are still read back: the
    // core may run the configuration it went back to.
    try {
        co_await setupConfig(std::nullopt);
    } catch (...) {
        const QString text = failureText(std::current_exception());
        applierLog(text);
        // A profile the core refuses for a limit is named, in the user's language.
        const Profile *profile = m_state.config().currentProfile();
        const auto refusal = LimitNotices::refusalOf(text);
        m_state.showNotifier(
            refusal && profile
                ? LimitNotices::refusedProfile(profile->label.value_or(profile->id), *refusal)
                : text);
    }
    co_await updateGroups();
    co_await updateProviders();
}

QCoro::Task<> CoreProfileApplier::setupConfig(std::optional<bool> enableTun)
{
    if (const Profile *profile = m_state.config().currentProfile()) {
        // A profile whose file is gone is downloaded again first.
        if (auto updated = co_await m_profiles.checkAndUpdate(*profile))
            CellOperations::setProfile(*m_config.profiles(), std::move(*updated));
    }
    const bool wanted = enableTun.value_or(m_config.patchClashConfig()->value().tun.enable);
    if (!co_await requestAdmin(wanted))
        co_return; // the core was restarted, and the restart applied the profile

    ClashConfig overrides = m_config.patchClashConfig()->value();
    overrides.tun.enable = m_app.realTunEnable()->value();
    // What the build reads: a setting changed while it runs makes the next start set up again.
    CoreRuns taken{overrides, m_builder.setupInputs(), std::nullopt};
    const quint64 epoch = m_coreEpoch;
    SetupParams built = co_await m_builder.getSetupParams(std::move(overrides), taken.inputs);
    // Written as text once on a worker thread: the request and the packed copy kept for a
    // later rollback are both made from it.
    QFuture<std::shared_ptr<const std::string>> writing =
        QtConcurrent::run([params = std::move(built)] {
            return std::make_shared<const std::string>(record::toJsonText(params));
        });
    const std::shared_ptr<const std::string> text = co_await writing;
    // Packed on a worker thread while the core sets up.
    QFuture<PackedSetupParams> packing =
        QtConcurrent::run([text] { return PackedSetupParams::packText(*text); });
    const QString error = co_await m_core.setupConfigText(text);
    if (!error.isEmpty()) {
        co_await rollbackConfig();
        throw std::runtime_error(error.toStdString());
    }
    PackedSetupParams packed = co_await packing;
    backupSuccessfulConfig(std::move(packed));
    if (epoch == m_coreEpoch)
        setCoreRuns(std::move(taken));
    const Profile *profile = m_state.config().currentProfile();
    m_lastProfileModified = profile ? m_profiles.profileLastModified(*profile) : std::nullopt;
}

void CoreProfileApplier::backupSuccessfulConfig(PackedSetupParams params)
{
    if (m_state.lastSuccessfulSetupParams == params)
        return;
    m_state.lastSuccessfulSetupParams = std::move(params);
    applierLog(QStringLiteral("Current config protected"));
}

QCoro::Task<> CoreProfileApplier::rollbackConfig()
{
    if (!m_state.lastSuccessfulSetupParams) {
        applierLog(QStringLiteral("No backup config available for rollback"));
        co_return;
    }
    applierLog(QStringLiteral("Rolling back to last successful config"));
    QString failure;
    try {
        QFuture<SetupParams> unpacking = QtConcurrent::run(
            [packed = *m_state.lastSuccessfulSetupParams] { return packed.unpack(); });
        SetupParams params = co_await unpacking;
        failure = co_await m_core.setupConfig(std::move(params));
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    if (failure.isEmpty()) {
        applierLog(QStringLiteral("Config rollback successful"));
        // Without the live updates it took since that setup.
        if (m_coreRuns) {
            CoreRuns runs = *m_coreRuns;
            runs.live.reset();
            setCoreRuns(std::move(runs));
        }
        co_return;
    }
    // What the core runs is not known; a refused setup leaves its listener on the port it took
    // last.
    m_coreRuns.reset();
    // The core runs neither the new configuration nor the old one: the user is told.
    applierLog(QStringLiteral("Config rollback failed: ") + failure);
    m_state.showNotifier(AppLocalizations::instance().configRollbackFailed(failure));
}

bool CoreProfileApplier::needsReapply() const
{
    const Profile *profile = m_state.config().currentProfile();
    const std::optional<qint64> modified =
        profile ? m_profiles.profileLastModified(*profile) : std::nullopt;
    if (!(modified && m_lastProfileModified && *m_lastProfileModified >= *modified))
        return true;
    return !m_coreRuns || m_coreRuns->inputs != m_builder.setupInputs() ||
           !runsOverrides(*m_coreRuns, m_config.patchClashConfig()->value());
}

bool CoreProfileApplier::runsOverrides(const CoreRuns &runs, const ClashConfig &overrides) const
{
    // The core runs the live part it took last and the rest of its last setup. The
    // controller's status is also compared with that setup's: a setup gives the core the
    // secret with an open controller, a live update does not.
    const RouteMode routeMode = runs.inputs.routeMode;
    const UpdateParams live = runs.live.value_or(updateParamsOf(runs.overrides, routeMode));
    return live == updateParamsOf(overrides, routeMode) &&
           withoutUpdateParams(runs.overrides) == withoutUpdateParams(overrides) &&
           runs.overrides.externalController == overrides.externalController;
}

void CoreProfileApplier::coreReplaced()
{
    ++m_coreEpoch;
    m_coreRuns.reset();
    m_app.coreMixedPort()->setValue(std::nullopt);
}

void CoreProfileApplier::setCoreRuns(CoreRuns runs)
{
    m_coreRuns = std::move(runs);
    m_app.coreMixedPort()->setValue(m_coreRuns->live ? m_coreRuns->live->mixedPort
                                                     : m_coreRuns->overrides.mixedPort);
}

QCoro::Task<bool> CoreProfileApplier::requestAdmin(bool wanted)
{
    const bool real = m_app.realTunEnable()->value();
    if (wanted && !real && m_seams.authorizeCore) {
        const AuthorizeCode code = co_await m_seams.authorizeCore();
        if (code == AuthorizeCode::success) {
            if (m_seams.restartCore)
                co_await m_seams.restartCore();
            co_return false;
        }
        // Refused or failed: on without TUN. The switch goes back to off, so that it shows
        // what really runs, and the user is told why; turning it on again asks again.
        if (code == AuthorizeCode::error) {
            wanted = false;
            m_config.patchClashConfig()->update([](ClashConfig config) {
                config.tun.enable = false;
                return config;
            });
            applierLog(QStringLiteral("[TUN] administrator rights refused; TUN switched off"));
            m_state.showNotifier(AppLocalizations::instance().tunAuthorizationRefused());
        }
    }
    m_app.realTunEnable()->setValue(wanted);
    co_return true;
}

QCoro::Task<> CoreProfileApplier::updateClashConfig()
{
    UpdateParams params = m_view.updateParams()->value();
    const bool wanted = params.tun.enable;
    if (!co_await requestAdmin(wanted))
        co_return;
    params.tun.enable = m_app.realTunEnable()->value();
    const QString mode = QString::fromUtf8(enumName(params.mode).data(),
                                           static_cast<qsizetype>(enumName(params.mode).size()));
    const quint64 epoch = m_coreEpoch;
    const QString error = co_await m_core.updateConfig(params);
    if (epoch == m_coreEpoch) {
        if (!error.isEmpty()) {
            // A refused update may have been taken in part: what the core runs is not known,
            // and the next start sets it up again. The system proxy stays on the port the core
            // took last: the refused one is another program's, and the core listens on no
            // other, if on any.
            m_coreRuns.reset();
        } else if (m_coreRuns) {
            CoreRuns runs = *m_coreRuns;
            runs.live = params;
            setCoreRuns(std::move(runs));
        } else {
            m_app.coreMixedPort()->setValue(params.mixedPort);
        }
    }
    if (!error.isEmpty()) {
        applierLog(QStringLiteral("[ClashConfig] updateConfig failed: ") + error +
                   QStringLiteral(" (outboundMode=") + mode + QLatin1Char(')'));
        throw std::runtime_error(error.toStdString());
    }
    applierLog(QStringLiteral("[ClashConfig] updateConfig ok outboundMode=") + mode +
               QStringLiteral(" mixedPort=") + QString::number(params.mixedPort) +
               QStringLiteral(" tun.enable=") + boolText(wanted) + QStringLiteral(" allowLan=") +
               boolText(params.allowLan));
}

QCoro::Task<> CoreProfileApplier::updateGroups()
{
    const GroupLoader::Outcome outcome = co_await GroupLoader::load(m_core, *m_app.groups());
    if (outcome == GroupLoader::Outcome::Retry && m_seams.updateGroupsLater)
        m_seams.updateGroupsLater();
}

QCoro::Task<> CoreProfileApplier::updateProviders()
{
    m_app.providers()->setValue(co_await m_core.getExternalProviders());
}
