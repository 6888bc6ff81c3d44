/*
 * Turns each text into up to three dotted numbers plus a build number and compares them as
 * integers, so 1.10.0 ranks above 1.9.9. The first difference decides, and the build counts only
 * when all three match.
 */
#include "common/base/compare_versions.h"

#include <QStringList>

#include <array>
#include <stdexcept>

namespace {

struct Version {
    std::array<qlonglong, 3> numbers{};
    qlonglong build = 0;
};

qlonglong parseNumber(const QString &text)
{
    // An empty piece fails here too, so "1..2" throws, while spaces around a number are trimmed
    // away.
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        throw std::invalid_argument("invalid version number: \"" + text.toStdString() + '"');
    return value;
}

Version parseVersion(const QString &text)
{
    const QStringList byPlus = text.split(u'+');
    const QStringList parts = byPlus.first().split(u'.');
    Version version;
    // Later parts are never parsed, so "1.2.3.beta" passes.
    for (qsizetype i = 0; i < parts.size() && i < 3; ++i)
        version.numbers[static_cast<std::size_t>(i)] = parseNumber(parts[i]);
    if (byPlus.size() > 1)
        version.build = parseNumber(byPlus[1]);
    return version;
}

int sign(qlonglong left, qlonglong right)
{
    return left < right ? -1 : (left > right ? 1 : 0);
}

} // namespace

int compareVersions(const QString &left, const QString &right)
{
    const Version a = parseVersion(left);
    const Version b = parseVersion(right);
    for (std::size_t i = 0; i < 3; ++i) {
        if (const int order = sign(a.numbers[i], b.numbers[i]); order != 0)
            return order;
    }
    return sign(a.build, b.build);
}
