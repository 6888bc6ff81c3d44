#pragma once

#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QProcess;

// Starts tavrix-script-runner processes under the limits of a script's run, and keeps one
// started ahead: the next script then finds the engine up instead of waiting for the process,
// its libraries and the engine to start. A runner serves one script and ends; the one waiting
// is a fresh process under the same limits as one started for the script itself.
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

    // A runner under these limits, started or starting: the waiting one when it has them and
    // is alive, else a new one.
    std::unique_ptr<QProcess> take(const Limits &limits);
    // Starts a runner for the next script, unless one under these limits waits already.
    void prepare(const Limits &limits);
    // Ends the waiting runner, if any.
    void clear();

    // A new runner process under these limits, starting.
    static std::unique_ptr<QProcess> launch(const Limits &limits);

private:
    std::optional<Limits> m_limits;
    std::unique_ptr<QProcess> m_waiting;
};
