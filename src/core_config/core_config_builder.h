#pragma once

#include "core_config/setup_inputs.h"
#include "models/clash_config.h"
#include "models/config.h"
#include "models/core_state.h"
#include "models/record/json_value.h"
#include "models/setup_params.h"

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

// Builds what the core runs from the current profile: the profile's configuration as the core
// parsed it, passed through the selected user script, with the user's overrides and the
// application's fixed settings laid over it. Also the core state given at initialisation and
// the client name the core downloads with.
class ScriptEvaluator;

class CoreConfigBuilder {
public:
    // What a build reads besides the configuration, given by whoever owns the services.
    struct Sources {
        // The configuration as it is now; a build reads it as it starts (setupInputs) and for
        // the profile's selections once it is built.
        std::function<const Config &()> config;
        // The core's parse of a profile's file (throws when it cannot be had).
        std::function<QCoro::Task<Json>(QString profileId)> profileConfig;
        // The folder of the unpacked web dashboard.
        std::function<QString()> uiPath;
        // Where the core keeps a remote provider's file: profile id, "proxies" or "rules", URL.
        std::function<QString(const QString &profileId, const QString &type, const QString &url)>
            providersFilePath;
        // The remote configuration's host mapping (host to a text or a list of texts).
        std::function<Json()> remoteHostsMapping;
        // The program that runs user scripts (tavrix-script-runner).
        QString scriptRunnerPath;
        // Told the groups whose own proxies the node exclusion could not filter, when its
        // pattern went past a limit (it then excludes nothing from them).
        std::function<void(const QStringList &groups)> nodeExclusionPastLimit;
    };

    // The client name the core uses when no user agent is set.
    static const QString &defaultUa();
    // Rules that keep private and link-local ranges off the proxies.
    static const QStringList &privateRangeRules();
    // Keeps the push-messaging connection off the proxies.
    static const QString &pushServiceRule();

    explicit CoreConfigBuilder(Sources sources);

    // A profile's configuration with its rules under "rules".
    QCoro::Task<Json> getProfileConfig(QString profileId) const;
    // `map` after the selected user script; the same map when none is selected.
    QCoro::Task<Json> handleEvaluate(Json map) const;
    // The configuration the core is to run from the inputs as they are now; an empty object
    // without a current profile. `overrides` are the user's core-configuration overrides with
    // TUN's switch already set to whether TUN really is on.
    QCoro::Task<Json> patchRawConfig(ClashConfig overrides) const;
    // The configuration built from `inputs`, with their test URL and the profile's selected
    // proxies as they are once it is built.
    QCoro::Task<SetupParams> getSetupParams(ClashConfig overrides, SetupInputs inputs) const;
    // What a build reads besides the overrides, the profile's file and its selections, as
    // it is now.
    SetupInputs setupInputs() const;
    // The user agent the core downloads with.
    QString ua() const;
    // What the core is given at its initialisation.
    CoreState getCoreState() const;

private:
    Sources m_sources;
    // Runs the selected script; shared by the copies of a builder.
    std::shared_ptr<ScriptEvaluator> m_scripts;
};
