/*
 * Turns IPv4 addresses and CIDR blocks into 32-bit numbers and compares them under a mask.
 * parseDecimal() reads the numbers, parseIPv4() builds on it, and parseCIDR() uses both. Matching
 * and validation choose between the two parsers by the same test for a slash, so an entry is read
 * alike in both.
 */
#include "common/net/network_matcher.h"

#include <QStringList>

std::uint32_t NetworkMatcher::mask(int prefix)
{
    // Prefix 0 is handled apart because shifting a 32-bit value by 32 is undefined. Prefix 24
    // shifts by 8 and gives 0xFFFFFF00. The prefix must lie in 0 to 32, which parseCIDR() ensures.
    return prefix == 0 ? 0u : ~std::uint32_t{0} << (32 - prefix);
}

namespace {
// A whole number written in decimal digits only (no sign, no blanks).
std::optional<int> parseDecimal(const QString &text, int max)
{
    if (text.isEmpty())
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
        // Checking after each digit stops a long run of digits before it can overflow the int.
        // Leading zeros pass and stay decimal: "010" is 10.
        if (value > max)
            return std::nullopt;
    }
    return value;
}
} // namespace

std::optional<std::uint32_t> NetworkMatcher::parseIPv4(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const auto &part : parts) {
        const auto octet = parseDecimal(part, 255);
        if (!octet)
            return std::nullopt;
        value = (value << 8) | static_cast<std::uint32_t>(*octet);
    }
    return value;
}

std::optional<NetworkMatcher::Cidr> NetworkMatcher::parseCIDR(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('/'));
    if (parts.size() == 1) {
        const auto address = parseIPv4(parts[0]);
        if (!address)
            return std::nullopt;
        return Cidr{*address, 32};
    }
    if (parts.size() != 2)
        return std::nullopt;
    const auto address = parseIPv4(parts[0]);
    const auto prefix = parseDecimal(parts[1].trimmed(), 32);
    if (!address || !prefix)
        return std::nullopt;
    return Cidr{*address & mask(*prefix), *prefix};
}

bool NetworkMatcher::isIPInCIDR(const QString &ip, const QString &cidr)
{
    const auto address = parseIPv4(ip);
    const auto block = parseCIDR(cidr);
    if (!address || !block)
        return false;
    // Reached after both texts have parsed, so a "/0" block matches any valid IPv4 address but not
    // malformed text.
    if (block->prefix == 0)
        return true;
    return (*address & mask(block->prefix)) == block->network;
}

bool NetworkMatcher::matchAny(const QString &ip, const QString &rules)
{
    if (ip.isEmpty() || rules.isEmpty())
        return false;
    // kMaxRules is not applied here: pieces are tried in turn until one matches, and one that does
    // not parse is passed over.
    for (const auto &piece : rules.split(QLatin1Char(','))) {
        const QString entry = piece.trimmed();
        if (entry.isEmpty())
            continue;
        if (entry.contains(QLatin1Char('/'))) {
            if (isIPInCIDR(ip, entry))
                return true;
            continue;
        }
        const auto address = parseIPv4(ip);
        const auto rule = parseIPv4(entry);
        if (address && rule && *address == *rule)
            return true;
    }
    return false;
}

std::optional<QString> NetworkMatcher::getValidationError(const QString &text,
                                                          const QString &invalidMessage,
                                                          const QString &tooManyMessage)
{
    if (text.isEmpty())
        return std::nullopt;
    const QStringList pieces = text.split(QLatin1Char(','));
    if (pieces.size() > kMaxRules)
        return tooManyMessage;
    for (const auto &piece : pieces) {
        const QString entry = piece.trimmed();
        if (entry.isEmpty())
            continue;
        const bool valid = entry.contains(QLatin1Char('/')) ? parseCIDR(entry).has_value()
                                                            : parseIPv4(entry).has_value();
        if (!valid)
            return invalidMessage;
    }
    return std::nullopt;
}
