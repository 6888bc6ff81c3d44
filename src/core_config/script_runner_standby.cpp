#include "core_config/script_runner_standby.h"

#include <QProcess>
#include <QStringList>

#include <sys/resource.h>

#include <csignal>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace {

// Address space the engine reserves at its start without using it (its allocator's and
// code's regions). The runner lowers its limit to what it has in use plus the script's
// allowance once the engine stands; this is the bound until then.
constexpr qint64 kEngineReservation = qint64(16) << 30;

// CPU time the runner may spend before its request begins: the engine's start and reading a
// configuration given ahead.
constexpr rlim_t kStartCpuSeconds = 30;

// Runs in the child between fork and exec: only calls that are safe there. The limits hold
// even when this application is gone or stuck: CPU time ends the runner with SIGXCPU (then
// SIGKILL), its own alarm a second after the deadline (armed once its request begins), and
// on Linux it dies with its parent.
void limitChild(rlim_t cpuSeconds, rlim_t addressSpace)
{
    // The runner narrows this to its deadline once its request begins; until then it also
    // covers the engine's start and a configuration read ahead.
    const rlimit cpu{cpuSeconds + kStartCpuSeconds, cpuSeconds + kStartCpuSeconds + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    const rlimit memory{addressSpace, addressSpace};
    setrlimit(RLIMIT_AS, &memory);
#ifdef __linux__
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
}

void end(std::unique_ptr<QProcess> process)
{
    if (process && process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(1000);
    }
}

} // namespace

ScriptRunnerStandby::ScriptRunnerStandby() = default;

ScriptRunnerStandby::~ScriptRunnerStandby()
{
    clear();
}

std::unique_ptr<QProcess> ScriptRunnerStandby::launch(const Limits &limits)
{
    auto process = std::make_unique<QProcess>();
    process->setStandardErrorFile(QProcess::nullDevice());
    const auto cpuSeconds = static_cast<rlim_t>((limits.time.count() + 999) / 1000);
    const auto addressSpace = static_cast<rlim_t>(kEngineReservation + limits.memoryLimit);
    process->setChildProcessModifier(
        [cpuSeconds, addressSpace] { limitChild(cpuSeconds, addressSpace); });
    const QStringList arguments{QStringLiteral("--memory=%1").arg(limits.memoryLimit),
                                QStringLiteral("--seconds=%1").arg(cpuSeconds)};
    process->start(limits.runnerPath, arguments, QIODevice::ReadWrite);
    return process;
}

ScriptRunnerStandby::Runner ScriptRunnerStandby::take(const Limits &limits)
{
    Runner waiting = std::move(m_waiting);
    m_waiting = Runner();
    const bool fits = m_limits == limits;
    m_limits.reset();
    if (waiting.process && fits && waiting.process->state() != QProcess::NotRunning)
        return waiting;
    end(std::move(waiting.process));
    return {launch(limits), std::nullopt};
}

void ScriptRunnerStandby::prepare(const Limits &limits, std::optional<ConfigText> ahead)
{
    if (m_waiting.process && m_limits == limits && m_waiting.givenAhead == ahead &&
        m_waiting.process->state() != QProcess::NotRunning)
        return;
    clear();
    m_waiting.process = launch(limits);
    if (ahead) {
        m_waiting.process->write("{\"preload\":");
        ahead->writeTo(*m_waiting.process);
        m_waiting.process->write("}\n");
    }
    m_waiting.givenAhead = std::move(ahead);
    m_limits = limits;
}

void ScriptRunnerStandby::clear()
{
    end(std::move(m_waiting.process));
    m_waiting = Runner();
    m_limits.reset();
}
