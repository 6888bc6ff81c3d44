#pragma once

#include "common/network_interface_ext.h"

#include <QDate>
#include <QString>

#include <vector>

// Identifiers, labels, name sorting, random texts, the local address and small names.
// Stateless; `utils` of the rest of the application is this class's static operations.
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

    // The address shown as the intranet address: Wi-Fi-like interfaces first, then ones
    // with an IPv4 address; of the first interface with an address, IPv4 first. "" when none.
    static QString getLocalIpAddress();
    static QString pickLocalIpAddress(std::vector<InterfaceAddresses> interfaces);

    // "<appName>_<yyyy-MM-dd>.log" with the name of the loaded AppConfig ("App" before one is
    // loaded): the file name offered for exported logs.
    static QString logFile(const QDate &today = QDate::currentDate());

    // The tray icon asset for the system appearance and whether the core runs.
    static QString getTrayIconPath(bool darkAppearance, bool coreRunning);

    // The close-window shortcut: W with Command (Qt maps Ctrl to ⌘ on macOS).
    static QString controlSingleActivator() { return QStringLiteral("Ctrl+W"); }
};
