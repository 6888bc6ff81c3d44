#include "core_config/script_evaluator.h"

#include "core_config/config_text.h"
#include "core_config/script_answer.h"
#include "core_config/script_runner_standby.h"

#include <QElapsedTimer>
#include <QFuture>
#include <QProcess>
#include <QPromise>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroProcess>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using std::chrono::milliseconds;

QString limitText(milliseconds limit)
{
    return QString::number(static_cast<double>(limit.count()) / 1000.0) + QStringLiteral(" s");
}

// "64 MiB", or the bytes when the size is no whole number of MiB.
QString sizeText(qint64 bytes)
{
    constexpr qint64 mib = qint64(1) << 20;
    if (bytes >= mib && bytes % mib == 0)
        return QString::number(bytes / mib) + QStringLiteral(" MiB");
    return QString::number(bytes) + QStringLiteral(" bytes");
}

[[noreturn]] void fail(const QString &text)
{
    throw ScriptEvaluator::Error(text.toStdString());
}

bool endedByTimeLimit(int signal)
{
    return signal == SIGXCPU || signal == SIGKILL || signal == SIGALRM;
}

// The runner's answer, collected as it arrives. The wait for it is over once the answer is
// whole, once the runner has ended, or once the time is up. An answer past its bound ends the
// runner.
class AnswerWait {
public:
    explicit AnswerWait(QProcess *runner)
        : m_runner(runner)
    {
        m_over.start();
        QObject::connect(runner, &QProcess::readyReadStandardOutput, &m_context,
                         [this] { collect(); });
        QObject::connect(runner, &QProcess::finished, &m_context, [this] {
            collect();
            end();
        });
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, &m_context, [this] {
            m_timedOut = true;
            end();
        });
    }

    void setLimit(qint64 bytes) { m_limit = bytes; }
    // Finishes when the wait is over; starts the clock of `timeout`.
    QFuture<void> over(milliseconds timeout)
    {
        m_timer.start(timeout);
        return m_over.future();
    }
    bool timedOut() const { return m_timedOut; }
    bool tooLarge() const { return m_tooLarge; }
    bool whole() const { return !m_tooLarge && m_answer.whole(); }
    ScriptAnswer &answer() { return m_answer; }

private:
    void collect()
    {
        if (m_tooLarge)
            return;
        const bool whole = m_answer.add(m_runner->readAllStandardOutput());
        if (m_answer.size() > m_limit) {
            m_tooLarge = true;
            m_runner->kill();
        } else if (whole) {
            end();
        }
    }

    void end()
    {
        if (!m_over.future().isFinished())
            m_over.finish();
    }

    QProcess *m_runner;
    QObject m_context;
    QTimer m_timer;
    QPromise<void> m_over;
    ScriptAnswer m_answer;
    qint64 m_limit = std::numeric_limits<qint64>::max();
    bool m_timedOut = false;
    bool m_tooLarge = false;
};

// A runner that has written its answer ends on its own at once; it is deleted when it has,
// and killed should it not.
void reapLater(std::unique_ptr<QProcess> process)
{
    QProcess *runner = process.release();
    if (runner->state() == QProcess::NotRunning) {
        runner->deleteLater();
        return;
    }
    QObject::connect(runner, &QProcess::finished, runner, &QObject::deleteLater);
    QTimer::singleShot(1000, runner, [runner] { runner->kill(); });
}

// Runs one script on `runner`, a runner starting or started under the limits of `settings`
// and `limit`. The request is one line: the script, the bounds of the result (which follow
// from the configuration's size) and the configuration, unless the runner was given the same
// one ahead. The configuration's text is left in `written` for the next runner.
QCoro::Task<Json> runOn(ScriptRunnerStandby::Runner runner, ScriptEvaluator::Settings settings,
                        QString content, Json config, milliseconds limit,
                        std::shared_ptr<std::optional<ConfigText>> written)
{
    if (!config.is_object())
        fail(QStringLiteral("ERROR: the script could not be handed over"));
    QElapsedTimer clock;
    clock.start();
    auto handedIn = std::make_shared<Json>(std::move(config));
    auto writing = ConfigText::of(handedIn);
    const ConfigText text = co_await std::move(writing);
    if (written)
        *written = text;

    QProcess *running = runner.process.get();
    AnswerWait answer(running);
    if (running->state() == QProcess::Starting) {
        auto starting = qCoro(running).waitForStarted(limit);
        co_await std::move(starting);
    }
    if (running->state() != QProcess::Running)
        fail(QStringLiteral("ERROR: the script engine could not be started: ") +
             running->errorString());

    const qint64 growth = ScriptEvaluator::kResultGrowth;
    const qint64 resultValues = std::max(settings.resultValues, growth * text.values());
    const qint64 resultBytes = std::max(settings.resultBytes, growth * text.bytes());
    // The runner refuses a larger result itself; this bound holds whatever it writes. The
    // margin is room for an error text, which the runner cuts to 64 Ki characters.
    answer.setLimit(resultBytes + (qint64(1) << 20));
    running->write("{\"script\":");
    running->write(QByteArray::fromStdString(
        Json(content.toStdString()).dump(-1, ' ', false, Json::error_handler_t::replace)));
    running->write(QByteArrayLiteral(",\"resultValues\":") + QByteArray::number(resultValues) +
                   QByteArrayLiteral(",\"resultBytes\":") + QByteArray::number(resultBytes));
    if (runner.givenAhead && *runner.givenAhead == text) {
        running->write(",\"preloaded\":true");
    } else {
        running->write(",\"config\":");
        text.writeTo(*running);
    }
    running->write("}\n");
    running->closeWriteChannel();

    // The answer is read back as soon as it is whole, while the runner ends. An answer cut
    // short is judged by how the runner ended.
    const auto left = [&] {
        return std::max(milliseconds(1), limit - milliseconds(clock.elapsed()));
    };
    co_await answer.over(left());
    if (!answer.whole()) {
        bool finished = running->state() == QProcess::NotRunning;
        if (!finished && !answer.timedOut()) {
            auto finishing = qCoro(running).waitForFinished(left());
            finished = co_await std::move(finishing);
        }
        if (!finished) {
            running->kill();
            auto reaping = qCoro(running).waitForFinished(milliseconds(1000));
            co_await std::move(reaping);
        }
        if (!finished ||
            (running->exitStatus() == QProcess::CrashExit && endedByTimeLimit(running->exitCode())))
            fail(QStringLiteral("ERROR: the script did not finish within %1 and was stopped")
                     .arg(limitText(limit)));
        if (answer.tooLarge())
            fail(QStringLiteral("ERROR: the script's result is larger than the %1 allowed; the "
                                "configuration was not changed")
                     .arg(sizeText(resultBytes)));
        if (running->exitStatus() == QProcess::CrashExit || running->exitCode() != 0)
            fail(QStringLiteral("ERROR: the script was stopped: it needed more than the %1 of "
                                "memory a script may use, or the engine failed (signal %2)")
                     .arg(sizeText(settings.memoryLimit))
                     .arg(running->exitCode()));
    }
    reapLater(std::move(runner.process));
    auto reading = answer.answer().result();
    std::optional<Json> result = co_await std::move(reading);
    if (!result) {
        Json config = std::move(*handedIn);
        co_return config;
    }
    // The configuration handed in is freed off the interface thread.
    QThreadPool::globalInstance()->start(
        [doomed = std::move(handedIn)]() mutable { doomed.reset(); });
    Json value = std::move(*result);
    co_return value;
}

ScriptRunnerStandby::Limits limitsOf(const ScriptEvaluator::Settings &settings, milliseconds limit)
{
    return {settings.runnerPath, settings.memoryLimit, limit};
}

// Runs the script, then has the next runner started once the interface thread is free again
// (starting a process takes that thread a moment, which the build that waits for this script
// should not pay), given this script's configuration ahead: the next script is likely given
// the same one.
QCoro::Task<Json> runThenPrepare(std::weak_ptr<ScriptRunnerStandby> standby,
                                 ScriptRunnerStandby::Runner runner,
                                 ScriptEvaluator::Settings settings, QString content, Json config,
                                 milliseconds limit)
{
    auto written = std::make_shared<std::optional<ConfigText>>();
    const auto prepareNext = [standby, written, limits = limitsOf(settings, limit)] {
        QTimer::singleShot(0, [standby, written, limits] {
            if (const auto alive = standby.lock())
                alive->prepare(limits, std::move(*written));
        });
    };
    try {
        auto running = runOn(std::move(runner), settings, std::move(content), std::move(config),
                             limit, written);
        Json result = co_await std::move(running);
        prepareNext();
        co_return result;
    } catch (...) {
        prepareNext();
        throw;
    }
}

} // namespace

ScriptEvaluator::ScriptEvaluator(Settings settings)
    : m_settings(std::move(settings))
    , m_standby(std::make_shared<ScriptRunnerStandby>())
{
}

ScriptEvaluator::~ScriptEvaluator() = default;

QCoro::Task<Json> ScriptEvaluator::run(QString content, Json config, milliseconds limit)
{
    return runThenPrepare(m_standby, m_standby->take(limitsOf(m_settings, limit)), m_settings,
                          std::move(content), std::move(config), limit);
}

void ScriptEvaluator::release()
{
    m_standby->clear();
}

QCoro::Task<Json> ScriptEvaluator::evaluate(Settings settings, QString content, Json config,
                                            milliseconds limit)
{
    ScriptRunnerStandby::Runner runner{ScriptRunnerStandby::launch(limitsOf(settings, limit)),
                                       std::nullopt};
    return runOn(std::move(runner), std::move(settings), std::move(content), std::move(config),
                 limit, nullptr);
}

Json ScriptEvaluator::readResult(std::string_view output, Json config)
{
    std::optional<Json> result = ScriptAnswer::read(output);
    return result ? std::move(*result) : std::move(config);
}
