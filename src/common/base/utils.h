#pragma once

#include <QString>

// Identifiers, labels, name sorting and random texts. Stateless. The local address is
// NetworkInterfaceExt's, the log file name AppConfig's, the tray icon TrayMenuModel's and the
// close-window shortcut KeyboardKeyExt's.
// The interface-language rules (stored setting or system locale) are LocaleResolver's.
class Utils {
public:
    // Microseconds since the epoch followed by 8 random lower-case letters.
    static QString id();
    // A random version-4 UUID in lower-case 8-4-4-4-12 form.
    static QString uuidV4();

    // The next label to try when a label is taken: "Work" gives "Work(1)", "Work(9)"
    // gives "Work(10)".
    static QString getOverwriteLabel(const QString &label);

    // Character-by-character order of two texts; the first differing characters decide,
    // compared lower-cased, so texts that differ only in case compare equal.
    static int sortByChar(const QString &a, const QString &b);
    // The text with Chinese characters as toneless pinyin (ICU "Han-Latin; Latin-ASCII").
    static QString getPinyin(const QString &text);

    // A proposed secret for the core's external controller: 8 digits, 10000000 to 99999999,
    // from the system's cryptographically secure generator.
    static QString generateSecret();
    // 20 to 200 characters, each by even chance an ASCII letter or digit or a CJK ideograph
    // (U+4E00 to U+9FA5); the developer tools fill the log with such lines.
    static QString generateRandomString();
};
