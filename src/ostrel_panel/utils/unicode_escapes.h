#pragma once

#include <QString>

// Replaces every backslash-u followed by exactly four hexadecimal digits with that UTF-16
// code unit; any other text, malformed escapes included, stays as it is.
QString decodeUnicodeEscapes(const QString &text);
