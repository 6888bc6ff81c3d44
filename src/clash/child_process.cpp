/*
 * Starts a program with posix_spawn, relays its standard error as signals and reports its end.
 * start() keeps two pipe ends: the write end of the child's standard input and the read end of its
 * standard error. A notifier on the latter drives readStandardError(), and end of stream there
 * leads to watchEnd(), which polls reap() for the exit. The methods share m_pid: it is positive
 * from a successful start until reap() has collected the child, and -1 otherwise.
 */
#include "clash/child_process.h"

#include <QSocketNotifier>
#include <QTimer>

#include <sys/wait.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <vector>

ChildProcess::ChildProcess(QObject *parent)
    : QObject(parent)
{
}

ChildProcess::~ChildProcess()
{
    // Closing this end gives the child end of file on its standard input.
    if (m_stdinWrite >= 0)
        ::close(m_stdinWrite);
    if (m_stderrRead >= 0)
        ::close(m_stderrRead);
    reap();
    // Not stopped here, but not left behind as a zombie either once it ends.
    if (m_pid > 0)
        std::thread([pid = m_pid] { ::waitpid(pid, nullptr, 0); }).detach();
}

void ChildProcess::start(const QString &program, const QStringList &arguments,
                         const QProcessEnvironment &environment)
{
    std::array<int, 2> stdinPipe{};
    std::array<int, 2> stderrPipe{};
    // O_CLOEXEC closes the pipe ends when the program is executed. The dup2 copies made below do
    // not inherit the flag, so the child keeps just its descriptors 0 and 2.
    if (::pipe2(stdinPipe.data(), O_CLOEXEC) != 0)
        throw std::runtime_error(std::strerror(errno));
    if (::pipe2(stderrPipe.data(), O_CLOEXEC) != 0) {
        ::close(stdinPipe[0]);
        ::close(stdinPipe[1]);
        throw std::runtime_error(std::strerror(errno));
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, stdinPipe[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, stderrPipe[1], STDERR_FILENO);

    const QByteArray programBytes = program.toLocal8Bit();
    // argv holds bare pointers into these arrays, so they must stay alive and unchanged until
    // posix_spawn returns. Arguments "-d" and "x" give program, "-d", "x", nullptr.
    std::vector<QByteArray> argumentBytes{programBytes};
    argumentBytes.reserve(arguments.size() + 1);
    for (const auto &argument : arguments)
        argumentBytes.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    argv.reserve(argumentBytes.size() + 1);
    for (auto &bytes : argumentBytes)
        argv.push_back(bytes.data());
    argv.push_back(nullptr);
    const QStringList entries = environment.toStringList();
    std::vector<QByteArray> environmentBytes;
    environmentBytes.reserve(entries.size());
    for (const auto &entry : entries)
        environmentBytes.push_back(entry.toLocal8Bit());
    std::vector<char *> envp;
    envp.reserve(environmentBytes.size() + 1);
    for (auto &bytes : environmentBytes)
        envp.push_back(bytes.data());
    envp.push_back(nullptr);

    pid_t pid = -1;
    const int result =
        ::posix_spawn(&pid, programBytes.constData(), &actions, nullptr, argv.data(), envp.data());
    // The child's ends must be closed here: while the parent held the write end of the standard
    // error pipe, read() would not report end of stream.
    posix_spawn_file_actions_destroy(&actions);
    ::close(stdinPipe[0]);
    ::close(stderrPipe[1]);
    if (result != 0) {
        ::close(stdinPipe[1]);
        ::close(stderrPipe[0]);
        throw std::runtime_error(program.toStdString() + ": " + std::strerror(result));
    }
    m_pid = pid;
    m_stdinWrite = stdinPipe[1];
    m_stderrRead = stderrPipe[0];
    m_stderrNotifier = new QSocketNotifier(m_stderrRead, QSocketNotifier::Read, this);
    connect(m_stderrNotifier, &QSocketNotifier::activated, this, &ChildProcess::readStandardError);
}

void ChildProcess::terminate()
{
    if (m_pid > 0)
        ::kill(m_pid, SIGTERM);
}

void ChildProcess::readStandardError()
{
    std::array<char, 4096> buffer{};
    // One read per activation; the notifier fires again while data remains, so a chunk may end in
    // the middle of a line.
    const ssize_t got = ::read(m_stderrRead, buffer.data(), buffer.size());
    if (got > 0) {
        emit standardErrorChunk(QByteArray(buffer.data(), static_cast<qsizetype>(got)));
        return;
    }
    // End of stream: the child has exited or closed its standard error. An exiting process
    // closes its streams just before the system reports it ended: look again shortly.
    m_stderrNotifier->setEnabled(false);
    // One look now and up to 20 more, 50 ms apart: about one second.
    watchEnd(20);
}

void ChildProcess::watchEnd(int triesLeft)
{
    reap();
    if (m_pid <= 0) {
        emit ended();
        return;
    }
    if (triesLeft > 0)
        QTimer::singleShot(50, this, [this, triesLeft] { watchEnd(triesLeft - 1); });
}

void ChildProcess::reap()
{
    // WNOHANG makes waitpid return 0 while the child still runs. Once collected, its pid may be
    // reused by the system, so it is forgotten at once and terminate() cannot signal a stranger.
    if (m_pid > 0 && ::waitpid(m_pid, nullptr, WNOHANG) == m_pid)
        m_pid = -1;
}
