#pragma once

#include <QStringList>

// The public endpoints the application asks on its own: DNS-over-HTTPS resolvers answering
// the JSON form, and the trace endpoints of the public-IP checks.
struct NetworkEndpoints {
    // In racing order: a "/resolve" resolver, then two "/dns-query" resolvers of one operator.
    QStringList dohResolvers;
    // Asked while the core runs, so through the proxy.
    QStringList publicTraceUrls;
    // Asked while the core is stopped; reachable from within the user's own country.
    QStringList domesticTraceUrls;

    static NetworkEndpoints defaults();

    bool operator==(const NetworkEndpoints &) const = default;
};
