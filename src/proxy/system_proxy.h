#pragma once

#include "proxy/proxy_platform.h"

#include <optional>

class CommandRunner;

// The system proxy through networksetup. Services are handled one after the other; the
// commands for one service run at the same time. Must outlive the tasks it returns.
class SystemProxy final : public ProxyPlatform {
public:
    SystemProxy(CommandRunner &runner, QString networksetupPath);

    QCoro::Task<bool> startProxy(int port, QStringList bypassDomains) override;
    QCoro::Task<bool> stopProxy() override;

    // The enabled network services in the tool's order; absent when the listing failed.
    QCoro::Task<std::optional<QStringList>> listServices();

    static QStringList parseServiceList(const QString &output);
    static QList<QStringList> startArguments(const QString &service, int port,
                                             const QStringList &bypassDomains);
    static QList<QStringList> stopArguments(const QString &service);

private:
    // Runs the batches one after the other, the commands of one batch at the same time.
    QCoro::Task<bool> runBatches(QList<QList<QStringList>> batches);

    CommandRunner &m_runner;
    QString m_networksetup;
};
