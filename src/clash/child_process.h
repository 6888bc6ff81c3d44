#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <sys/types.h>

class QSocketNotifier;

// A child process started without a shell, whose standard output is discarded and whose
// standard error arrives chunk by chunk. Unlike QProcess it is never killed on destruction:
// the only way it is stopped is terminate(), which sends SIGTERM and does not wait.
class ChildProcess : public QObject {
    Q_OBJECT
public:
    explicit ChildProcess(QObject *parent = nullptr);
    ~ChildProcess() override;

    // Throws std::runtime_error when the program cannot be started.
    void start(const QString &program, const QStringList &arguments,
               const QProcessEnvironment &environment);
    void terminate();
    pid_t pid() const { return m_pid; }

signals:
    void standardErrorChunk(const QByteArray &chunk);
    // The process ended by itself or by a signal (not emitted once this object is gone).
    void ended();

private:
    void readStandardError();
    void reap();
    void watchEnd(int triesLeft);

    pid_t m_pid = -1;
    int m_stdinWrite = -1;
    int m_stderrRead = -1;
    QSocketNotifier *m_stderrNotifier = nullptr;
};
