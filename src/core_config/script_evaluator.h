#pragma once

#include "models/record/json_value.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <stdexcept>

// Runs a user script's `main(config)` in a JavaScript context of its own and reads back what
// it returned. A script runs on a worker thread and is stopped when it runs past its time
// limit, so a script that never returns cannot hold the interface or the core's setup.
//
// One engine serves the scripts of an evaluator, one at a time: its heap and the code it
// compiled for the language's own functions stay warm from one build to the next. Each
// script still gets a global context of its own, so nothing one script leaves is seen by the
// next; an engine that had to stop a script is not used again.
class ScriptEvaluator {
public:
    // Every failure of a script: its text is what the user is shown.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    ScriptEvaluator();
    ~ScriptEvaluator();
    ScriptEvaluator(const ScriptEvaluator &) = delete;
    ScriptEvaluator &operator=(const ScriptEvaluator &) = delete;

    // The configuration `main` returned; `config` itself when it returned null or undefined.
    // Throws Error for an exception of the script (its own message and stack), for a script
    // stopped at `limit`, and for a result that is no configuration object.
    Json evaluate(const QString &content, Json config, std::chrono::milliseconds limit);

    // The same on a worker thread.
    static QCoro::Task<Json> evaluateAsync(std::shared_ptr<ScriptEvaluator> evaluator,
                                           QString content, Json config,
                                           std::chrono::milliseconds limit);

private:
    struct Engine;
    std::shared_ptr<Engine> m_engine;
};
