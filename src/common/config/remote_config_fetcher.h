#pragma once

#include "common/net/network_endpoints.h"
#include "common/net/network_timings.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Fetches the provider's remote configuration document from its sources, all raced at once:
// HTTP(S) URLs answering with the document (Base64 of the JSON, or the JSON itself) and bare
// domains whose DNS TXT records carry it in Base64, read through DNS-over-HTTPS resolvers.
// Every request goes direct. Never fails: problems are logged and give nothing.
class RemoteConfigFetcher {
public:
    using Json = nlohmann::ordered_json;

    explicit RemoteConfigFetcher(NetworkEndpoints endpoints = NetworkEndpoints::defaults(),
                                 NetworkTimings timings = {});

    // The first document (a JSON object) any source gives, or nothing.
    QCoro::Task<std::optional<Json>> fetchFromUrls(QStringList sources) const;

    // Not an http(s) URL, holds a ".", is not a dotted IPv4 address and holds no ":".
    static bool isDomainName(const QString &source);
    // Joins the quoted segments of a TXT record's data and drops all white space.
    static QString mergeTxtSegments(const QString &data);
    // The first record that is Base64 of a UTF-8 JSON object, decoded.
    static std::optional<Json> tryDecodeTxtRecords(const QStringList &records);
    // The resolver's JSON query for the TXT records of `domain` (the domain percent-encoded).
    static QUrl dohQueryUrl(const QString &resolver, const QString &domain);

private:
    NetworkEndpoints m_endpoints;
    NetworkTimings m_timings;
};
