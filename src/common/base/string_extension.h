#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Operations on texts.
namespace StringExtension {
// Starts with "http://", "https://" or "ftp://" (case-sensitive).
bool isUrl(const QString &text);
// Ends with ".svg" (case-sensitive).
bool isSvg(const QString &text);
// The standard Base64 after the first "base64," decoded; none when absent, empty or invalid.
std::optional<QByteArray> getBase64(const QString &text);
// MD5 of the UTF-8 bytes as 32 lower-case hexadecimal digits.
QString toMd5(const QString &text);
// Both texts compared lower-cased, by character code: negative, 0 or positive.
int compareToLower(const QString &a, const QString &b);
// Split at every run of commas, spaces and semicolons; empty pieces dropped.
QStringList splitByMultipleSeparators(const QString &text);
} // namespace StringExtension
