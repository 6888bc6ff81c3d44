/*
 * Tests, decodes, hashes, compares and splits texts, with no state beyond patterns compiled once.
 */
#include "common/base/string_extension.h"

#include <QCryptographicHash>
#include <QRegularExpression>

bool StringExtension::isUrl(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(http|https|ftp)://"));
    return pattern.match(text).hasMatch();
}

bool StringExtension::isSvg(const QString &text)
{
    return text.endsWith(QLatin1String(".svg"), Qt::CaseSensitive);
}

std::optional<QByteArray> StringExtension::getBase64(const QString &text)
{
    // The dot does not match a newline, so the capture ends at the first line break.
    static const QRegularExpression pattern(QStringLiteral("base64,(.*)"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QByteArray encoded = match.captured(1).toLatin1();
    if (encoded.isEmpty())
        return std::nullopt;
    // Strict decoding: a character outside the alphabet fails the whole text instead of being
    // skipped.
    auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.decoded);
}

QString StringExtension::toMd5(const QString &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

int StringExtension::compareToLower(const QString &a, const QString &b)
{
    return QString::compare(a.toLower(), b.toLower(), Qt::CaseSensitive);
}

QStringList StringExtension::splitByMultipleSeparators(const QString &text)
{
    // One run counts as a single separator, so "a, b;c" gives a, b and c; a separator at either
    // end would still leave an empty piece, dropped below.
    static const QRegularExpression separators(QStringLiteral("[, ;]+"));
    return text.split(separators, Qt::SkipEmptyParts);
}
