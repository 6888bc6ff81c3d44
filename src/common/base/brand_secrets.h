#pragma once

#include <QString>

// Built-in texts kept in Base64 form: the default cipher password of profile files and the
// user agent of subscription downloads.
class BrandSecrets {
public:
    static const QString &subscribePassword();
    static const QString &subscribeUserAgent();

    // The decoded text, or the fallback when the text is empty or not Base64 of UTF-8.
    static QString decodeOrFallback(const QString &encoded, const QString &fallback);
};
