#include "core_config/script_evaluator.h"

#include "models/json_parse.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroProcess>

#include <nlohmann/json.hpp>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <exception>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace {

using std::chrono::milliseconds;

// Address space the engine reserves at its start without using it (its allocator's and
// code's regions). The runner lowers its limit to what it has in use plus the script's
// allowance once the engine stands; this is the bound until then.
constexpr qint64 kEngineReservation = qint64(16) << 30;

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

[[noreturn]] void failUnreadable(const char *why)
{
    fail(QStringLiteral("ERROR: the script's result could not be read: ") + QString::fromUtf8(why));
}

// The JSON values of a tree: itself and every value inside it.
qint64 valueCount(const Json &value)
{
    qint64 count = 1;
    if (value.is_structured()) {
        for (const Json &child : value)
            count += valueCount(child);
    }
    return count;
}

struct Request {
    QByteArray text;
    // What the result's text may take.
    qint64 resultBytes = 0;
};

// What the runner reads: the script, the configuration and the bounds of the result as one
// JSON object.
Request request(const QString &content, const Json &config,
                const ScriptEvaluator::Settings &settings)
{
    const std::string configText = config.dump(-1, ' ', false, Json::error_handler_t::replace);
    const qint64 growth = ScriptEvaluator::kResultGrowth;
    const qint64 resultValues = std::max(settings.resultValues, growth * valueCount(config));
    const qint64 resultBytes =
        std::max(settings.resultBytes, growth * static_cast<qint64>(configText.size()));
    std::string text = R"({"script":)";
    text += Json(content.toStdString()).dump(-1, ' ', false, Json::error_handler_t::replace);
    text += R"(,"resultValues":)" + std::to_string(resultValues);
    text += R"(,"resultBytes":)" + std::to_string(resultBytes);
    text += R"(,"config":)";
    text += configText;
    text += '}';
    return {QByteArray::fromStdString(text), resultBytes};
}

// Runs in the child between fork and exec: only calls that are safe there. The limits hold
// even when this application is gone or stuck: CPU time ends the runner with SIGXCPU (then
// SIGKILL), the alarm a second after the deadline, and on Linux it dies with its parent.
void limitChild(rlim_t cpuSeconds, rlim_t addressSpace)
{
    const rlimit cpu{cpuSeconds, cpuSeconds + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    const rlimit memory{addressSpace, addressSpace};
    setrlimit(RLIMIT_AS, &memory);
    alarm(static_cast<unsigned>(cpuSeconds + 1));
#ifdef __linux__
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
}

bool endedByTimeLimit(int signal)
{
    return signal == SIGXCPU || signal == SIGKILL || signal == SIGALRM;
}

} // namespace

Json ScriptEvaluator::readResult(std::string_view output, Json config)
{
    Json answer;
    try {
        answer = parseJson(output);
    } catch (const Json::exception &error) {
        failUnreadable(error.what());
    }
    if (!answer.is_object())
        failUnreadable("not an object");
    if (const auto error = answer.find("error"); error != answer.end()) {
        if (!error->is_string())
            failUnreadable("an error that is no text");
        fail(QString::fromStdString(error->get<std::string>()));
    }
    const auto result = answer.find("result");
    if (result == answer.end())
        failUnreadable("no result");
    if (result->is_null())
        return config;
    if (!result->is_object())
        fail(QStringLiteral("ERROR: main must return the configuration object"));
    return std::move(*result);
}

QCoro::Task<Json> ScriptEvaluator::evaluate(Settings settings, QString content, Json config,
                                            milliseconds limit)
{
    // The configuration's text is built off the interface thread; the configuration stays
    // for a script that returns nothing.
    auto handedIn = std::make_shared<Json>(std::move(config));
    auto building = QtConcurrent::run([handedIn, content = std::move(content), settings] {
        return request(content, *handedIn, settings);
    });
    Request handedOver = co_await std::move(building);

    bool outputTooLarge = false;
    auto process = std::make_unique<QProcess>();
    process->setStandardErrorFile(QProcess::nullDevice());
    const auto cpuSeconds = static_cast<rlim_t>((limit.count() + 999) / 1000);
    const auto addressSpace = static_cast<rlim_t>(kEngineReservation + settings.memoryLimit);
    process->setChildProcessModifier(
        [cpuSeconds, addressSpace] { limitChild(cpuSeconds, addressSpace); });
    // The runner refuses a larger result itself; this bound holds whatever it writes. The
    // margin is room for an error text, which the runner cuts to 64 Ki characters.
    const qint64 outputLimit = handedOver.resultBytes + (qint64(1) << 20);
    QProcess *running = process.get();
    QObject::connect(running, &QProcess::readyReadStandardOutput, running,
                     [running, outputLimit, &outputTooLarge] {
                         if (running->bytesAvailable() > outputLimit) {
                             outputTooLarge = true;
                             running->kill();
                         }
                     });

    QElapsedTimer clock;
    clock.start();
    const QStringList arguments{QStringLiteral("--memory=%1").arg(settings.memoryLimit)};
    auto starting =
        qCoro(running).start(settings.runnerPath, arguments, QIODevice::ReadWrite, limit);
    if (!co_await std::move(starting))
        fail(QStringLiteral("ERROR: the script engine could not be started: ") +
             running->errorString());
    running->write(handedOver.text);
    handedOver.text = QByteArray();
    running->closeWriteChannel();
    const milliseconds left = std::max(milliseconds(1), limit - milliseconds(clock.elapsed()));
    auto finishing = qCoro(running).waitForFinished(left);
    const bool finished = co_await std::move(finishing);
    if (!finished) {
        running->kill();
        auto reaping = qCoro(running).waitForFinished(milliseconds(1000));
        co_await std::move(reaping);
    }
    if (!finished ||
        (running->exitStatus() == QProcess::CrashExit && endedByTimeLimit(running->exitCode())))
        fail(QStringLiteral("ERROR: the script did not finish within %1 and was stopped")
                 .arg(limitText(limit)));
    if (outputTooLarge)
        fail(QStringLiteral("ERROR: the script's result is larger than the %1 allowed; the "
                            "configuration was not changed")
                 .arg(sizeText(handedOver.resultBytes)));
    if (running->exitStatus() == QProcess::CrashExit || running->exitCode() != 0)
        fail(QStringLiteral("ERROR: the script was stopped: it needed more than the %1 of memory "
                            "a script may use, or the engine failed (signal %2)")
                 .arg(sizeText(settings.memoryLimit))
                 .arg(running->exitCode()));

    // Read back off the interface thread: the configuration may be megabytes. The future
    // hands its result out by copy, so the configuration travels behind a pointer.
    struct Outcome {
        std::shared_ptr<Json> value;
        std::exception_ptr failure;
    };
    auto reading = QtConcurrent::run([output = running->readAllStandardOutput(), handedIn] {
        Outcome outcome;
        try {
            outcome.value = std::make_shared<Json>(readResult(
                std::string_view(output.constData(), static_cast<std::size_t>(output.size())),
                std::move(*handedIn)));
        } catch (...) {
            outcome.failure = std::current_exception();
        }
        return outcome;
    });
    const Outcome outcome = co_await std::move(reading);
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    Json value = std::move(*outcome.value);
    co_return value;
}
