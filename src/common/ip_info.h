#pragma once

#include <QString>

// The answer of a public-IP check: the address and the region code the trace gives.
struct IpInfo {
    QString ip;
    QString countryCode;

    bool operator==(const IpInfo &) const = default;
    QString toString() const
    {
        return QStringLiteral("IpInfo{ip: ") + ip + QStringLiteral(", countryCode: ") +
               countryCode + QLatin1Char('}');
    }
};
