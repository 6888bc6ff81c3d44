/*
 * Normalises locale names by the position of their separator, and tries the spellings of a name
 * from the most to the least specific.
 */
#include "l10n/intl/locale_name.h"

namespace {
bool isSeparator(QChar c)
{
    return c == u'-' || c == u'_';
}
} // namespace

qsizetype LocaleName::separatorIndex(const QString &name)
{
    if (name.size() > 2 && isSeparator(name[2]))
        return 2;
    if (name.size() > 3 && isSeparator(name[3]))
        return 3;
    return -1;
}

QString LocaleName::canonicalized(const QString &name)
{
    if (name.size() <= 4)
        return name;
    const auto separator = separatorIndex(name);
    if (separator < 0)
        return name;
    auto rest = name.mid(separator + 1);
    // Parts of up to three characters count as a region, so "en-gb" becomes "en_GB", while
    // "zh-Hant" keeps the case of its script.
    if (rest.size() < 4)
        rest = rest.toUpper();
    return name.left(separator) + u'_' + rest;
}

QString LocaleName::languagePart(const QString &name)
{
    const auto separator = separatorIndex(name);
    if (separator >= 0)
        return name.left(separator).toLower();
    if (name.size() == 2 || name.size() == 3)
        return name.toLower();
    return name;
}

std::optional<QString> LocaleName::resolve(const QString &name,
                                           const std::function<bool(const QString &)> &exists)
{
    // For "zh-hk" the candidates are "zh-hk", "zh_HK" and "zh"; for "en" all three are equal.
    for (const auto &candidate : {name, canonicalized(name), languagePart(name)}) {
        if (exists(candidate))
            return candidate;
    }
    return std::nullopt;
}
