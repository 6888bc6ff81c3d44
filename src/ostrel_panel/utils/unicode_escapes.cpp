/*
 * Scans the text once from left to right and copies it to a new string, decoding escapes on the
 * way; a decoded unit is not scanned again.
 */
#include "ostrel_panel/utils/unicode_escapes.h"

namespace {

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

QString decodeUnicodeEscapes(const QString &text)
{
    if (!text.contains(QStringLiteral("\\u")))
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        // The length test comes before at(i + 1) and also covers the four digits read below.
        if (text.at(i) == u'\\' && i + 6 <= text.size() && text.at(i + 1) == u'u') {
            int code = 0;
            bool valid = true;
            for (qsizetype k = i + 2; k < i + 6; ++k) {
                const int digit = hexValue(text.at(k));
                if (digit < 0) {
                    valid = false;
                    break;
                }
                // The digits 0041 give 0, 0, 4, then 4 * 16 + 1 = 65, the letter A.
                code = code * 16 + digit;
            }
            if (valid) {
                result.append(QChar(static_cast<char16_t>(code)));
                i += 6;
                continue;
            }
        }
        // After a malformed escape only the backslash is copied; the scan resumes right behind it.
        result.append(text.at(i));
        ++i;
    }
    return result;
}
