/*
 * Measures proxies through the core and writes each result into the proxy groups' delays.
 * delayTest drops repeated names, cuts the rest into batches and runs proxyDelayTest for each
 * name. Failures inside a batch come back as values, so one failed test does not keep the batch
 * from waiting for the others. Both coroutines hold a QPointer to the tester and look at it after
 * a wait, before they touch a member again.
 */
#include "controller/delay_tester.h"

#include "cells/config_cells.h"
#include "clash/clash_core.h"
#include "common/base/list_ext.h"
#include "controller/proxy_groups.h"
#include "controller/proxy_queries.h"

#include <QPointer>

#include <algorithm>
#include <exception>

namespace {
// How one test of a batch ended: the batch waits for all of them before it looks.
struct Outcome {
    std::exception_ptr failure;
};
} // namespace

DelayTester::DelayTester(ClashCore &core, ConfigCells &config, ProxyQueries &queries,
                         ProxyGroups &groups, QObject *parent)
    : QObject(parent)
    , m_core(core)
    , m_config(config)
    , m_queries(queries)
    , m_groups(groups)
{
}

int DelayTester::batchSize(int concurrencyLimit)
{
    return std::max(1, concurrencyLimit);
}

QCoro::Task<> DelayTester::proxyDelayTest(QString proxyName, std::optional<QString> testUrl)
{
    QPointer<DelayTester> self(this);
    const ProxyCardState card = m_queries.getProxyCardState(proxyName);
    // The card's own URL goes before the caller's; an empty one counts as none.
    std::optional<QString> wanted =
        card.testUrl && !card.testUrl->isEmpty() ? card.testUrl : testUrl;
    const QString url = m_queries.getRealTestUrl(wanted.value_or(QString()));
    if (card.proxyName.isEmpty())
        co_return;
    m_groups.setDelay(Delay{card.proxyName, url, 0});
    std::optional<Delay> result;
    // Held rather than thrown at once, so that the delay of 0 is replaced before the caller hears
    // of the failure.
    std::exception_ptr failure;
    try {
        auto request = m_core.getDelay(url, card.proxyName);
        result = co_await request;
    } catch (...) {
        failure = std::current_exception();
    }
    // With the tester gone its references may be too, so the result and any failure are dropped.
    if (!self)
        co_return;
    // A test that got no answer reads as a timeout, not as still running (which would sort
    // first for ever).
    m_groups.setDelay(result ? *result : Delay{card.proxyName, url, -1});
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> DelayTester::delayTest(std::vector<QString> proxyNames,
                                     std::optional<QString> testUrl)
{
    QPointer<DelayTester> self(this);
    std::vector<QString> names;
    for (QString &name : proxyNames) {
        if (std::ranges::find(names, name) == names.end())
            names.push_back(std::move(name));
    }
    // Read once: a limit changed during the run does not alter its batches. A stored 0 gives
    // batches of 1.
    const int size = batchSize(m_config.proxiesStyleSetting()->value().concurrencyLimit);
    for (const std::vector<QString> &batch : ListExt::batch(names, size)) {
        // Every test of the batch starts now; the batch ends when all of them have ended.
        std::vector<QCoro::Task<Outcome>> running;
        running.reserve(batch.size());
        for (const QString &name : batch) {
            // Everything comes in as a parameter because a coroutine copies those into its frame;
            // captures would die with the temporary lambda.
            running.push_back([](QPointer<DelayTester> tester, QString proxy,
                                 std::optional<QString> url) -> QCoro::Task<Outcome> {
                Outcome outcome;
                try {
                    if (tester)
                        co_await tester->proxyDelayTest(proxy, url);
                } catch (...) {
                    outcome.failure = std::current_exception();
                }
                co_return outcome;
            }(self, name, testUrl));
        }
        std::exception_ptr failure;
        for (auto &task : running) {
            const Outcome outcome = co_await std::move(task);
            // The first failure in the order of the names is kept, not the first in time.
            if (outcome.failure && !failure)
                failure = outcome.failure;
        }
        if (failure)
            std::rethrow_exception(failure);
        if (!self)
            co_return;
    }
    m_groups.addSortNum();
}
