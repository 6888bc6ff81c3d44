#pragma once

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

class ClashCore;
class ConfigCells;
class ProxyGroups;
class ProxyQueries;

// Delay tests of the proxies page. A group test measures its proxies in batches of the
// configured concurrency limit, one batch after the other, so no more than the limit wait
// for the core at once. Each proxy shows 0 while its test runs, then the result.
class DelayTester : public QObject {
    Q_OBJECT
public:
    // Everything given must outlive this object.
    DelayTester(ClashCore &core, ConfigCells &config, ProxyQueries &queries, ProxyGroups &groups,
                QObject *parent = nullptr);

    // Tests every named proxy once (a name given twice is tested once), then bumps the
    // re-sort counter. A failed request fails its batch: later batches do not start, the
    // counter stays, and the failure reaches the caller.
    QCoro::Task<> delayTest(std::vector<QString> proxyNames, std::optional<QString> testUrl);
    // Tests one proxy, without re-sorting.
    QCoro::Task<> proxyDelayTest(QString proxyName, std::optional<QString> testUrl);

    // The batch size a stored limit gives: at least 1.
    static int batchSize(int concurrencyLimit);

private:
    ClashCore &m_core;
    ConfigCells &m_config;
    ProxyQueries &m_queries;
    ProxyGroups &m_groups;
};
