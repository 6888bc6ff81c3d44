#pragma once

#include "common/net/network_timings.h"

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

// Picks the first panel API base address that answers a health probe. Probes go direct,
// never through the proxy core. Never fails: problems are logged and give nothing.
class ApiUrlSelector {
public:
    explicit ApiUrlSelector(NetworkTimings timings = {});

    // All addresses are probed at once; the first healthy one wins.
    QCoro::Task<std::optional<QString>> selectAvailableUrl(QStringList urls) const;
    // Whether the probe address of `baseUrl` answers with status 200.
    QCoro::Task<bool> testUrl(QString baseUrl) const;

    static QString buildHealthUri(const QString &baseUrl);

private:
    static QCoro::Task<std::optional<QString>> select(QStringList urls, HttpLimits limits);
    static QCoro::Task<bool> probe(QString baseUrl, HttpLimits limits);
    static QCoro::Task<std::optional<QString>> probeForRace(QString baseUrl, HttpLimits limits);

    NetworkTimings m_timings;
};
