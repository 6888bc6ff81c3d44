// Times a cold start of the application: from starting the process in a fresh home to the
// first drawn frame of the root view, five runs with the demo panel up; then reports the
// resident memory of the window at rest. Run it in the optimised build under a display
// server (xvfb-run), beside tavrix, PelmoCore and tavrix-demo-panel.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {
constexpr int kRuns = 5;

QProcessEnvironment freshHome(const QTemporaryDir &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    return environment;
}

// Waits until the output holds `line`; false when the process ended or 30 s passed.
bool waitForLine(QProcess &process, QByteArray &output, const QByteArray &line)
{
    QElapsedTimer timer;
    timer.start();
    while (!output.contains(line)) {
        if (process.state() == QProcess::NotRunning || timer.elapsed() > 30000)
            return false;
        process.waitForReadyRead(5);
        output += process.readAll();
    }
    return true;
}

// CPU time the process (all its threads) has used so far, in milliseconds. On a machine that
// is busy with other work it tells more than the wall time does.
std::optional<double> cpuMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    const double ticks = static_cast<double>(fields[11].toLongLong() + fields[12].toLongLong());
    return ticks * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::optional<long> residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return std::nullopt;
}

void stop(QProcess &process)
{
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString bin = QCoreApplication::applicationDirPath();

    QProcess panel;
    panel.start(bin + QStringLiteral("/tavrix-demo-panel"), {});
    if (!panel.waitForStarted(5000)) {
        std::fprintf(stderr, "bench_startup: tavrix-demo-panel did not start\n");
        return 1;
    }
    QThread::msleep(200);

    std::vector<double> samples;
    std::vector<double> cpu;
    std::optional<long> resident;
    bool software = false;
    for (int run = 0; run < kRuns; ++run) {
        QTemporaryDir home;
        QProcess tavrix;
        tavrix.setProcessEnvironment(freshHome(home));
        tavrix.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer timer;
        timer.start();
        tavrix.start(bin + QStringLiteral("/tavrix"), {});
        QByteArray output;
        if (!tavrix.waitForStarted(5000) ||
            !waitForLine(tavrix, output, "[APP] [Init] first frame drawn")) {
            std::fprintf(stderr, "bench_startup: no first frame\n%s\n", output.constData());
            stop(tavrix);
            return 1;
        }
        samples.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        software = output.contains("[APP] [Init] no graphics device: Qt Quick draws in software");
        if (const std::optional<double> used = cpuMs(tavrix.processId()))
            cpu.push_back(*used);
        if (run == kRuns - 1 &&
            waitForLine(tavrix, output, "[APP] [Init] the controller is initialised")) {
            // At rest: initialised, nothing asked of it for a while.
            QThread::msleep(3000);
            tavrix.readAll();
            resident = residentKiB(tavrix.processId());
        }
        stop(tavrix);
    }
    stop(panel);

    std::sort(samples.begin(), samples.end());
    std::printf("bench_startup: cold start to the first frame: median %.1f ms (min %.1f, max %.1f, "
                "%d runs)\n",
                samples[samples.size() / 2], samples.front(), samples.back(), kRuns);
    std::printf("bench_startup: renderer: %s\n",
                software ? "Qt Quick's software renderer (no graphics device)"
                         : "the system's graphics API");
    if (!cpu.empty())
        std::printf(
            "bench_startup: CPU time of the process up to the first frame: median %.0f ms\n",
            median(cpu));
    if (resident)
        std::printf("bench_startup: resident memory of the window at rest: %.1f MiB\n",
                    static_cast<double>(*resident) / 1024.0);
    return 0;
}
