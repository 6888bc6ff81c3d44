/*
 * Supplies the built-in endpoint lists as a new value on each call, so changing one result leaves
 * later ones alone.
 */
#include "common/net/network_endpoints.h"

NetworkEndpoints NetworkEndpoints::defaults()
{
    return {
        .dohResolvers = {QStringLiteral("https://dns.google/resolve"),
                         QStringLiteral("https://cloudflare-dns.com/dns-query"),
                         QStringLiteral("https://1.1.1.1/dns-query")},
        .publicTraceUrls = {QStringLiteral("https://1.1.1.1/cdn-cgi/trace"),
                            QStringLiteral("https://www.cloudflare.com/cdn-cgi/trace")},
        .domesticTraceUrls = {QStringLiteral("https://www.visa.cn/cdn-cgi/trace"),
                              QStringLiteral("https://www.qualcomm.cn/cdn-cgi/trace")},
    };
}
