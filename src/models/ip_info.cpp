/*
 * Picks the address and region code out of a "key=value" trace and formats the pair as text.
 */
#include "models/ip_info.h"

#include <QList>

#include <optional>
#include <stdexcept>

IpInfo IpInfo::fromCloudflareTrace(QStringView text)
{
    std::optional<QString> ip;
    std::optional<QString> countryCode;
    for (const QStringView line : text.split(u'\n')) {
        const auto pieces = line.split(u'=');
        // A value that itself contains "=" splits into three pieces, so its line is skipped like
        // one without any.
        if (pieces.size() != 2)
            continue;
        const QStringView key = pieces[0].trimmed();
        if (key == u"ip")
            ip = pieces[1].trimmed().toString();
        else if (key == u"loc")
            countryCode = pieces[1].trimmed().toString();
    }
    // Only missing lines fail: "ip=" still counts as present, with an empty address.
    if (!ip || !countryCode)
        throw std::invalid_argument("invalid cloudflare trace format");
    return {*ip, *countryCode};
}

QString IpInfo::toString() const
{
    return QStringLiteral("IpInfo{ip: ") + ip + QStringLiteral(", countryCode: ") + countryCode +
           QLatin1Char('}');
}
