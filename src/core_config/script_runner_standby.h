#pragma once

#include "core_config/config_text.h"

#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QProcess;

// Starts tavrix-script-runner processes under the limits of a script's run, and keeps one
// started ahead: the next script then finds the engine up instead of waiting for the process,
// its libraries and the engine to start, nor for it to read a configuration it was given ahead.
// A runner serves one script and ends; the one waiting is a fresh process under the same
// limits as one started for the script itself.
class ScriptRunnerStandby {
public:
    struct Limits {
        QString runnerPath;
        qint64 memoryLimit = 0;
        std::chrono::milliseconds time{0};

        bool operator==(const Limits &) const = default;
    };

    ScriptRunnerStandby();
    // Ends the runner that waits.
    ~ScriptRunnerStandby();
    ScriptRunnerStandby(const ScriptRunnerStandby &) = delete;
    ScriptRunnerStandby &operator=(const ScriptRunnerStandby &) = delete;

    // A runner process, started or starting, and the configuration given to it ahead.
    struct Runner {
        std::unique_ptr<QProcess> process;
        std::optional<ConfigText> givenAhead;
    };

    // A runner under these limits: the waiting one when it has them and is alive, else a new
    // one.
    Runner take(const Limits &limits);
    // Starts a runner for the next script and gives it `ahead`, the configuration the next
    // script will likely be given, to read while it waits. Keeps the one that waits when it has
    // these limits and that configuration.
    void prepare(const Limits &limits, std::optional<ConfigText> ahead);
    // Ends the waiting runner, if any.
    void clear();

    // A new runner process under these limits, starting.
    static std::unique_ptr<QProcess> launch(const Limits &limits);

private:
    std::optional<Limits> m_limits;
    Runner m_waiting;
};
