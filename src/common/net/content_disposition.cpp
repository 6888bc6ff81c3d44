/*
 * Reads a file name out of a content-disposition header in two steps. A hand-written scanner first
 * collects the parameters after the disposition type into a hash, and the lookup then prefers the
 * encoded name over the plain one. Malformed text makes the scanner throw before any name is
 * chosen, even if a good name came earlier in the header.
 */
#include "common/net/content_disposition.h"

#include <QByteArray>
#include <QHash>

#include <stdexcept>

namespace {

// Splits "type; name=value; name="quoted; value"" into its parameters (names lower-cased).
QHash<QString, QString> parameters(const QString &header)
{
    QHash<QString, QString> result;
    // Text before the first semicolon is the type and is skipped; a header without one has no
    // parameters.
    qsizetype i = header.indexOf(QLatin1Char(';'));
    if (i < 0)
        return result;
    ++i;
    const qsizetype n = header.size();
    while (i < n) {
        while (i < n && (header[i].isSpace() || header[i] == QLatin1Char(';')))
            ++i;
        if (i >= n)
            break;
        const qsizetype nameStart = i;
        while (i < n && header[i] != QLatin1Char('=') && header[i] != QLatin1Char(';'))
            ++i;
        const QString name = header.mid(nameStart, i - nameStart).trimmed().toLower();
        // A bare word without "=" is kept with a null value, and an empty name before a semicolon
        // is ignored.
        if (i >= n || header[i] == QLatin1Char(';')) {
            if (!name.isEmpty())
                result.insert(name, QString());
            continue;
        }
        if (name.isEmpty())
            throw std::invalid_argument("content-disposition parameter without a name");
        ++i; // '='
        while (i < n && header[i].isSpace())
            ++i;
        QString value;
        // Inside quotes a semicolon belongs to the value, so "a;b.yaml" stays whole. A backslash
        // makes the next character literal, which lets a value contain a quote.
        if (i < n && header[i] == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = header[i++];
                if (c == QLatin1Char('\\') && i < n) {
                    value += header[i++];
                } else if (c == QLatin1Char('"')) {
                    closed = true;
                    break;
                } else {
                    value += c;
                }
            }
            if (!closed)
                throw std::invalid_argument("content-disposition value without closing quote");
            // Anything between the closing quote and the next semicolon is dropped.
            while (i < n && header[i] != QLatin1Char(';'))
                ++i;
        } else {
            const qsizetype valueStart = i;
            while (i < n && header[i] != QLatin1Char(';'))
                ++i;
            value = header.mid(valueStart, i - valueStart).trimmed();
        }
        // A repeated name overwrites the earlier one, so the last value counts.
        result.insert(name, value);
    }
    return result;
}

} // namespace

std::optional<QString> fileNameForDisposition(const std::optional<QString> &header)
{
    if (!header)
        return std::nullopt;
    const QHash<QString, QString> params = parameters(*header);
    if (const auto it = params.constFind(QStringLiteral("filename*")); it != params.constEnd()) {
        // "UTF-8''na%C3%AFve.txt" splits into the charset and "na%C3%AFve.txt", which decodes to
        // "naïve.txt". The bytes are read as UTF-8 whatever charset is named. A value without the
        // two quotes falls through to the plain parameter.
        const QStringList pieces = it->split(QStringLiteral("''"));
        if (pieces.size() >= 2)
            return QString::fromUtf8(QByteArray::fromPercentEncoding(pieces[1].toUtf8()));
    }
    if (const auto it = params.constFind(QStringLiteral("filename")); it != params.constEnd())
        return *it;
    return std::nullopt;
}
