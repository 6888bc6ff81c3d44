/*
 * Parses a whole text as one signed 64-bit integer in a single pass: sign, base prefix, then
 * digits, giving nothing at the first character that does not fit.
 */
#include "models/int_text.h"

#include <QString>

#include <limits>

std::optional<std::int64_t> parseIntText(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    qsizetype pos = 0;
    bool negative = false;
    if (pos < trimmed.size() && (trimmed[pos] == u'+' || trimmed[pos] == u'-')) {
        negative = trimmed[pos] == u'-';
        ++pos;
    }
    int base = 10;
    if (pos + 1 < trimmed.size() && trimmed[pos] == u'0' &&
        (trimmed[pos + 1] == u'x' || trimmed[pos + 1] == u'X')) {
        base = 16;
        pos += 2;
    }
    // Catches empty text, a lone sign and a bare "0x", none of which has a digit.
    if (pos >= trimmed.size())
        return std::nullopt;

    // Accumulate as a negative number so that the minimum 64-bit value fits.
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    for (; pos < trimmed.size(); ++pos) {
        const char16_t c = trimmed[pos].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0 || digit >= base)
            return std::nullopt;
        // Tests before multiplying, since signed overflow is undefined. With value
        // -922337203685477580 in base 10, digit 8 passes and gives the minimum, while digit 9 is
        // refused.
        if (value < (min + digit) / base)
            return std::nullopt;
        value = value * base - digit;
    }
    if (!negative) {
        // The minimum has no positive counterpart, so 9223372036854775808 without a minus is out
        // of range.
        if (value == min)
            return std::nullopt;
        value = -value;
    }
    return value;
}
