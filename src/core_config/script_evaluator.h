#pragma once

#include "models/record/json_value.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string_view>

class ScriptRunnerStandby;

// Runs a user script's `main(config)` and reads back what it returned. The script runs in a
// process of its own (tavrix-script-runner, beside the application) with a CPU-time and an
// address-space limit, and that process is killed at the script's deadline: whatever the
// script does, it cannot hold the interface, the core's setup or the application's exit, nor
// take more than its share of memory. An evaluator keeps a runner started ahead for its next
// script (a fresh process under the same limits), so a script does not wait for the engine.
class ScriptEvaluator {
public:
    // Every failure of a script: its text is what the user is shown.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Memory a script may take on top of what the engine takes to start.
    static constexpr qint64 kDefaultMemoryLimit = qint64(1) << 30;
    // What a script's result may be at least: its JSON values (a value reached twice counts
    // twice) and its size as text. A configuration handed in larger than a quarter of these
    // raises them to four times its own.
    static constexpr qint64 kResultValues = qint64(1) << 22;
    static constexpr qint64 kResultBytes = qint64(64) << 20;
    static constexpr qint64 kResultGrowth = 4;

    struct Settings {
        QString runnerPath;
        qint64 memoryLimit = kDefaultMemoryLimit;
        qint64 resultValues = kResultValues;
        qint64 resultBytes = kResultBytes;
    };

    explicit ScriptEvaluator(Settings settings);
    ~ScriptEvaluator();
    ScriptEvaluator(const ScriptEvaluator &) = delete;
    ScriptEvaluator &operator=(const ScriptEvaluator &) = delete;

    // As the static form, on the runner started ahead when there is one; then starts the
    // runner for the next script.
    QCoro::Task<Json> run(QString content, Json config, std::chrono::milliseconds limit);
    // Ends the runner started ahead (when no script is selected any more).
    void release();

    // The configuration `main` returned; `config` itself when it returned null or undefined.
    // Throws Error for an exception of the script (its own message and stack), for a script
    // stopped at `limit` or at its memory limit, for a result past its bounds and for a
    // result that is no configuration object. `limit` covers the whole run, from the runner's
    // start to its last output. Runs on a runner of its own.
    static QCoro::Task<Json> evaluate(Settings settings, QString content, Json config,
                                      std::chrono::milliseconds limit);

    // The runner's output read back: {"result": object or null} or {"error": text}.
    static Json readResult(std::string_view output, Json config);

private:
    Settings m_settings;
    std::shared_ptr<ScriptRunnerStandby> m_standby;
};
