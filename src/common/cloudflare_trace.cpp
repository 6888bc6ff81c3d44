/*
 * Collects the "ip" and "loc" values from line-based text and fails unless both were seen.
 */
#include "common/cloudflare_trace.h"

#include <QList>

#include <optional>
#include <stdexcept>

IpInfo parseCloudflareTrace(QStringView text)
{
    std::optional<QString> ip;
    std::optional<QString> countryCode;
    for (const QStringView line : text.split(u'\n')) {
        const auto pieces = line.split(u'=');
        // Skips blank lines and values holding a further "=": "a=b=c" splits into three pieces.
        if (pieces.size() != 2)
            continue;
        const QStringView key = pieces[0].trimmed();
        const QString value = pieces[1].trimmed().toString();
        if (key == u"ip")
            ip = value;
        else if (key == u"loc")
            countryCode = value;
    }
    if (!ip || !countryCode)
        throw std::invalid_argument("invalid cloudflare trace format");
    return {*ip, *countryCode};
}
