#pragma once

#include <QString>
#include <QStringView>

// The answer of a public-IP check: the address and the region code the trace gives.
struct IpInfo {
    QString ip;
    QString countryCode;

    // Reads a trace answer made of "key=value" lines. Throws std::invalid_argument
    // "invalid cloudflare trace format" when the "ip" or the "loc" line is missing.
    static IpInfo fromCloudflareTrace(QStringView text);

    bool operator==(const IpInfo &) const = default;
    QString toString() const;
};
