/*
 * Switches the macOS proxy settings by building networksetup argument lists for each enabled
 * service and running them in batches. Starting and stopping share one path: list the services,
 * build one batch per service, then hand the batches to runBatches. Failures are logged here and
 * reach the caller as false, or as an absent list from listServices, whether a command could not
 * start or exited with an error.
 */
#include "proxy/system_proxy.h"

#include "common/base/common_print.h"
#include "common/platform/command_runner.h"
#include "proxy/proxy_log.h"

#include <exception>
#include <vector>

namespace {
const QString kLocalHost = QStringLiteral("127.0.0.1");

// Builds a message such as "[SystemProxy] networksetup -setwebproxy failed with exit code 5: ...".
// Standard error is preferred, standard output is used when that is blank, and the colon is left
// out when both are.
QString describeFailure(const QStringList &arguments, const CommandResult &result)
{
    QString text = QStringLiteral("[SystemProxy] networksetup %1 failed with exit code %2")
                       .arg(arguments.value(0))
                       .arg(result.exitCode);
    const QString detail = result.standardError.trimmed().isEmpty()
                               ? result.standardOutput.trimmed()
                               : result.standardError.trimmed();
    if (!detail.isEmpty())
        text += QStringLiteral(": ") + detail;
    return text;
}
} // namespace

SystemProxy::SystemProxy(CommandRunner &runner, QString networksetupPath)
    : m_runner(runner)
    , m_networksetup(std::move(networksetupPath))
{
}

QStringList SystemProxy::parseServiceList(const QString &output)
{
    // The first line explains the asterisk; disabled services carry one too.
    QStringList services;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        // The output's final newline leaves an empty last piece, which must not become a service
        // with an empty name.
        if (line.isEmpty() || line.contains(QLatin1Char('*')))
            continue;
        services.append(line);
    }
    return services;
}

QList<QStringList> SystemProxy::startArguments(const QString &service, int port,
                                               const QStringList &bypassDomains)
{
    const QString portText = QString::number(port);
    return {
        {QStringLiteral("-setwebproxystate"), service, QStringLiteral("on")},
        {QStringLiteral("-setwebproxy"), service, kLocalHost, portText},
        {QStringLiteral("-setsecurewebproxystate"), service, QStringLiteral("on")},
        {QStringLiteral("-setsecurewebproxy"), service, kLocalHost, portText},
        {QStringLiteral("-setsocksfirewallproxystate"), service, QStringLiteral("on")},
        {QStringLiteral("-setsocksfirewallproxy"), service, kLocalHost, portText},
        {QStringLiteral("-setproxybypassdomains"), service, bypassDomains.join(QLatin1Char(','))},
    };
}

// Also switches off automatic proxy configuration, which startArguments does not touch.
QList<QStringList> SystemProxy::stopArguments(const QString &service)
{
    return {
        {QStringLiteral("-setautoproxystate"), service, QStringLiteral("off")},
        {QStringLiteral("-setwebproxystate"), service, QStringLiteral("off")},
        {QStringLiteral("-setsecurewebproxystate"), service, QStringLiteral("off")},
        {QStringLiteral("-setsocksfirewallproxystate"), service, QStringLiteral("off")},
        {QStringLiteral("-setproxybypassdomains"), service, QString()},
    };
}

// The domains are taken by value, since they are used only after the listing has been awaited.
// With no enabled service there are no batches and the answer is true; only a failed listing gives
// false at once.
QCoro::Task<bool> SystemProxy::startProxy(int port, QStringList bypassDomains)
{
    const auto services = co_await listServices();
    if (!services)
        co_return false;
    QList<QList<QStringList>> batches;
    for (const QString &service : *services)
        batches.append(startArguments(service, port, bypassDomains));
    co_return co_await runBatches(batches);
}

QCoro::Task<bool> SystemProxy::stopProxy()
{
    const auto services = co_await listServices();
    if (!services)
        co_return false;
    QList<QList<QStringList>> batches;
    for (const QString &service : *services)
        batches.append(stopArguments(service));
    co_return co_await runBatches(batches);
}

QCoro::Task<std::optional<QStringList>> SystemProxy::listServices()
{
    const QStringList arguments{QStringLiteral("-listallnetworkservices")};
    CommandResult result;
    // A tool that cannot start throws, while one that runs and fails returns a result; both are
    // logged and end as nullopt, so callers have one case to check.
    try {
        result = co_await m_runner.run(m_networksetup, arguments);
    } catch (const CommandError &error) {
        CommonPrint::log(lcProxy(),
                         QStringLiteral("[SystemProxy] ") + QString::fromUtf8(error.what()));
        co_return std::nullopt;
    }
    if (!result.succeeded()) {
        CommonPrint::log(lcProxy(), describeFailure(arguments, result));
        co_return std::nullopt;
    }
    co_return parseServiceList(result.standardOutput);
}

QCoro::Task<bool> SystemProxy::runBatches(QList<QList<QStringList>> batches)
{
    // A command that exits with an error only clears this flag. If the second of three services
    // has one, the third is still handled and the final answer is false.
    bool allSucceeded = true;
    for (const QList<QStringList> &batch : batches) {
        // Start every command of the service before waiting for any of them.
        std::vector<QCoro::Task<CommandResult>> running;
        running.reserve(static_cast<size_t>(batch.size()));
        // A QCoro task begins running when it is created, so filling the vector already launches
        // the commands; the loop below only collects their results.
        for (const QStringList &arguments : batch)
            running.push_back(m_runner.run(m_networksetup, arguments));

        bool startFailed = false;
        for (qsizetype i = 0; i < batch.size(); ++i) {
            // The try sits inside the loop so that one failed start does not skip the remaining
            // tasks: the whole batch is awaited before the function moves on or returns.
            try {
                const CommandResult result = co_await std::move(running[static_cast<size_t>(i)]);
                if (!result.succeeded()) {
                    allSucceeded = false;
                    CommonPrint::log(lcProxy(),
                                     describeFailure(batch[i], result) +
                                         QStringLiteral(" (service %1)").arg(batch[i].value(1)));
                }
            } catch (const CommandError &error) {
                startFailed = true;
                CommonPrint::log(lcProxy(), QStringLiteral("[SystemProxy] ") +
                                                QString::fromUtf8(error.what()));
            }
        }
        // When the tool could not be started, the remaining services are not attempted. Services
        // already handled keep their new settings, as nothing is rolled back.
        if (startFailed)
            co_return false;
    }
    co_return allSucceeded;
}
