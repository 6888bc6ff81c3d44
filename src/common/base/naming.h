#pragma once

#include <QString>

// Naming things: identifiers, labels, the order and reading of names, and random texts.
// Stateless. The local address is NetworkInterfaceExt's, the log file name AppConfig's, the
// tray icon TrayMenuModel's and the close-window shortcut KeyboardKeyExt's.
// The interface-language rules (stored setting or system locale) are LocaleResolver's.
namespace Naming {
// Microseconds since the epoch followed by 8 random lower-case letters.
QString id();
// A random version-4 UUID in lower-case 8-4-4-4-12 form.
QString uuidV4();

// The next label to try when a label is taken: "Work" gives "Work(1)", "Work(9)"
// gives "Work(10)".
QString getOverwriteLabel(const QString &label);

// Character-by-character order of two texts; the first differing characters decide,
// compared lower-cased, so texts that differ only in case compare equal.
int sortByChar(const QString &a, const QString &b);
// The text with Chinese characters as toneless pinyin (ICU "Han-Latin; Latin-ASCII").
QString getPinyin(const QString &text);

// A proposed secret for the core's external controller: 8 digits, 10000000 to 99999999,
// from the system's cryptographically secure generator.
QString generateSecret();
// 20 to 200 characters, each by even chance an ASCII letter or digit or a CJK ideograph
// (U+4E00 to U+9FA5); the developer tools fill the log with such lines.
QString generateRandomString();
} // namespace Naming
