/*
 * Decodes each built-in text on its first request and keeps it for the life of the process, so the
 * returned references stay valid.
 */
#include "common/base/brand_secrets.h"

#include <QByteArray>
#include <QStringDecoder>

const QString &BrandSecrets::subscribePassword()
{
    static const QString value = decodeOrFallback(QStringLiteral("UXZvcm03THRfd0RrMlJoOUV6"),
                                                  QStringLiteral("Qvorm7Lt_wDk2Rh9Ez"));
    return value;
}

const QString &BrandSecrets::subscribeUserAgent()
{
    static const QString value =
        decodeOrFallback(QStringLiteral("V3JlbmZpZWxkLzEuMC4xMCxjbGFzaC1tZXRhLzEuMTkuMjA"),
                         QStringLiteral("Lumvex/1.0.0,clash-meta/1.19.20"));
    return value;
}

QString BrandSecrets::decodeOrFallback(const QString &encoded, const QString &fallback)
{
    if (encoded.isEmpty())
        return fallback;
    QByteArray text = encoded.toLatin1();
    // Encoded text may lack its closing padding, which is filled up to a multiple of four: 6
    // characters get two signs.
    while (text.size() % 4 != 0)
        text += '=';
    const auto decoded =
        QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return fallback;
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder converts only when its result becomes a QString, so the type is spelled out:
    // with auto, hasError would be asked before any decoding.
    const QString result = utf8.decode(*decoded);
    return utf8.hasError() ? fallback : result;
}
