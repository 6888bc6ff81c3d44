#pragma once

#include "models/record/json_value.h"

#include <QByteArray>
#include <QFuture>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// The script runner's answer: a line for each member of the result ("+" and {"key":value}),
// then the line that ends it: {"result": {}} for the object of those members (with members of
// its own after them, if any), {"result": null} when the script returned nothing, or
// {"error": text}. Each member line is read into a tree on a worker thread as soon as it is
// in, while the runner writes the next.
class ScriptAnswer {
public:
    ScriptAnswer() = default;
    ScriptAnswer(const ScriptAnswer &) = delete;
    ScriptAnswer &operator=(const ScriptAnswer &) = delete;

    // Takes what arrived; true once the closing line is in (what comes after it is dropped).
    bool add(const QByteArray &bytes);
    bool whole() const { return m_closing.has_value(); }
    // Everything taken so far.
    qint64 size() const { return m_size; }

    // The result of a whole answer, or nothing when the script returned nothing. Throws
    // ScriptEvaluator::Error for the script's error and for an answer that cannot be read.
    QCoro::Task<std::optional<Json>> result();

    // The same of a whole answer at once, on the calling thread.
    static std::optional<Json> read(std::string_view output);

    // A member line read into trees, or why it could not be.
    struct Members;

private:
    QByteArray m_pending;
    qsizetype m_scanned = 0;
    qint64 m_size = 0;
    std::vector<QFuture<std::shared_ptr<Members>>> m_members;
    std::optional<QByteArray> m_closing;
};
