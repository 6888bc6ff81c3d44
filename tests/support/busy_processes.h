#pragma once

// Busy processes pinned to one CPU (`taskset`), as a machine whose other work shares the CPU a
// program runs on: each spins for as long as this lives and is ended by its own id after.

#include <QProcess>
#include <QStringList>

#include <memory>
#include <vector>

class BusyProcesses {
public:
    BusyProcesses(int cpu, int count)
    {
        for (int i = 0; i < count; ++i) {
            auto process = std::make_unique<QProcess>();
            process->start(QStringLiteral("taskset"),
                           {QStringLiteral("-c"), QString::number(cpu), QStringLiteral("sh"),
                            QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
            process->waitForStarted();
            m_processes.push_back(std::move(process));
        }
    }
    ~BusyProcesses()
    {
        for (auto &process : m_processes) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
    BusyProcesses(const BusyProcesses &) = delete;
    BusyProcesses &operator=(const BusyProcesses &) = delete;

    // What runs a program pinned to `cpu`.
    static QStringList pinnedTo(int cpu)
    {
        return {QStringLiteral("taskset"), QStringLiteral("-c"), QString::number(cpu)};
    }

private:
    std::vector<std::unique_ptr<QProcess>> m_processes;
};
