/*
 * Pins down the small helpers the rest of the program leans on: shortening text, making ids and
 * labels, ordering names, choosing an address, matching network rules, formatting dates and
 * numbers, and saving files. Most tests hand a helper fixed input and compare the full result, so
 * a change in wording, rounding or order shows at once. Tables of cases run through parameterised
 * tests, while random helpers are drawn many times and checked for shape and range. Apart from the
 * application configuration and one temporary folder, the tests keep no state.
 */
#include "common/base/date_time_extension.h"
#include "common/base/naming.h"
#include "common/base/num_ext.h"
#include "common/base/picker.h"
#include "common/base/string_extension.h"
#include "common/config/app_config.h"
#include "common/desktop/tray_menu_model.h"
#include "common/net/network_interface_ext.h"
#include "common/net/network_matcher.h"
#include "models/record/bounded_text.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {
// Makes a failing check print readable text, and lets a result be compared with a plain literal by
// content.
std::string str(const QString &text)
{
    return text.toStdString();
}
} // namespace

// Outside text is kept whole up to the limit; past it the start is kept (a surrogate pair
// whole) and the full length is said.
TEST(Naming, BoundedText)
{
    // Exactly at the limit nothing is cut: four characters with a limit of four.
    EXPECT_EQ(boundedText(QStringLiteral("abcd"), 4), QStringLiteral("abcd"));
    EXPECT_EQ(boundedText(QStringLiteral("abcde"), 4),
              QStringLiteral("abcd… (cut: 5 characters in all)"));
    // The emoji takes two UTF-16 units, so this text counts 3 + 2 + 1 = 6. A cut at 4 would fall
    // between the two halves, so the result steps back to three characters, while the note still
    // gives 6.
    const QString emoji = QStringLiteral("abc\U0001F600z");
    EXPECT_EQ(boundedText(emoji, 4), QStringLiteral("abc… (cut: 6 characters in all)"));
    // 16 << 20 is 16777216 characters. The note adds 35 more, so the allowance of 64 below leaves
    // some room without letting a badly cut text pass.
    const QString huge(16 << 20, QLatin1Char('x'));
    const QString shown = boundedText(huge);
    EXPECT_LT(shown.size(), kShownTextLimit + 64);
    EXPECT_TRUE(shown.endsWith(QStringLiteral("(cut: 16777216 characters in all)")));
}

TEST(Naming, IdIsTimeThenEightLetters)
{
    static const QRegularExpression shape(QStringLiteral("^\\d{16}[a-z]{8}$"));
    const QString id = Naming::id();
    EXPECT_TRUE(shape.match(id).hasMatch()) << str(id);
    // Two ids taken one right after the other must differ, even where their time digits could be
    // the same.
    EXPECT_NE(id, Naming::id());
}

TEST(Naming, UuidV4Shape)
{
    // The third group must start with the version digit 4 and the fourth with the variant, one of
    // 8, 9, a or b.
    static const QRegularExpression shape(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    // An unset variant digit would still be right by chance in 4 of 16 draws, so a single uuid
    // would prove little.
    for (int i = 0; i < 50; ++i) {
        const QString uuid = Naming::uuidV4();
        EXPECT_TRUE(shape.match(uuid).hasMatch()) << str(uuid);
    }
}

// Each pair holds the label that is already taken and the label expected next.
class OverwriteLabel : public testing::TestWithParam<std::pair<const char *, const char *>> {};

TEST_P(OverwriteLabel, NextLabel)
{
    EXPECT_EQ(str(Naming::getOverwriteLabel(QString::fromUtf8(GetParam().first))),
              GetParam().second);
}

// Only digits in brackets at the very end are counted up: "a(1)b" and "x()" get a new "(1)"
// instead. A space before the bracket stays. The last number is larger than 64 bits can hold, so
// the step up must not go through a built-in integer.
INSTANTIATE_TEST_SUITE_P(
    Labels, OverwriteLabel,
    testing::Values(std::pair{"Work", "Work(1)"}, std::pair{"Work(1)", "Work(2)"},
                    std::pair{"Work (9)", "Work (10)"}, std::pair{"Work(99)", "Work(100)"},
                    std::pair{"Work(100)", "Work(101)"}, std::pair{"(1)", "(2)"},
                    std::pair{"a(1)b", "a(1)b(1)"}, std::pair{"x()", "x()(1)"},
                    std::pair{"n(99999999999999999999)", "n(100000000000000000000)"}));

TEST(Naming, SortByChar)
{
    // Case is ignored, so these two count as equal and neither has a fixed place before the other.
    EXPECT_EQ(Naming::sortByChar("apple", "Apple"), 0);
    EXPECT_EQ(Naming::sortByChar("", ""), 0);
    // An empty name sorts before any text, and here the exact values -1 and 1 are part of the
    // check, not just the sign.
    EXPECT_EQ(Naming::sortByChar("", "a"), -1);
    EXPECT_EQ(Naming::sortByChar("a", ""), 1);
    EXPECT_LT(Naming::sortByChar("ab", "ac"), 0);
    EXPECT_GT(Naming::sortByChar("b", "A"), 0);
    // When one name is the start of the other, the shorter comes first.
    EXPECT_GT(Naming::sortByChar("ab", "a"), 0);
}

TEST(Naming, PinyinOrdersChineseNamesBySound)
{
    EXPECT_EQ(str(Naming::getPinyin("")), "");
    EXPECT_EQ(str(Naming::getPinyin(QStringLiteral("中"))), "zhong");
    // Text without Chinese characters passes through with its case and spaces as they were.
    EXPECT_EQ(str(Naming::getPinyin(QStringLiteral("HK 01"))), "HK 01");
    // 北京 (bei) sorts before 上海 (shang) and after "Amsterdam".
    const auto key = [](const QString &name) { return Naming::getPinyin(name); };
    // Comparing the characters themselves would give the opposite order, since 上 (U+4E0A) has a
    // lower code than 北 (U+5317).
    EXPECT_LT(Naming::sortByChar(key(QStringLiteral("北京")), key(QStringLiteral("上海"))), 0);
    EXPECT_GT(Naming::sortByChar(key(QStringLiteral("北京")), key(QStringLiteral("Amsterdam"))), 0);
    // Names with the same first sound still order by the rest.
    EXPECT_LT(Naming::sortByChar(key(QStringLiteral("香港 01")), key(QStringLiteral("香港 02"))),
              0);
}

TEST(Naming, RandomTextsStayInRange)
{
    // The results are random, so one draw could hide a rare bad length or character.
    for (int i = 0; i < 200; ++i) {
        bool ok = false;
        const QString secret = Naming::generateSecret();
        const int value = secret.toInt(&ok);
        // Size and range together allow only eight digits with no leading zero; toInt alone would
        // also take a sign or spaces around the number.
        EXPECT_TRUE(ok && secret.size() == 8 && value >= 10000000 && value <= 99999999)
            << str(secret);
        const QString text = Naming::generateRandomString();
        EXPECT_GE(text.size(), 20);
        EXPECT_LE(text.size(), 200);
        for (const QChar c : text) {
            // isLetterOrNumber is true for letters of any script, so the bound of 128 is what
            // narrows this to ASCII. A surrogate half passes neither this test nor the next.
            const bool ascii = c.isLetterOrNumber() && c.unicode() < 128;
            const bool cjk = c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5;
            EXPECT_TRUE(ascii || cjk) << int(c.unicode());
        }
    }
}

TEST(Naming, LocalAddressPrefersWifiThenIPv4)
{
    const QHostAddress v4a(QStringLiteral("192.168.1.5"));
    const QHostAddress v4b(QStringLiteral("10.0.0.2"));
    const QHostAddress v6(QStringLiteral("2001:db8::1"));
    // With no interfaces the answer is an empty text, not an error.
    EXPECT_EQ(str(NetworkInterfaceExt::pickLocalIpAddress({})), "");
    // en0 wins although utun3 comes first, and within en0 the IPv4 address wins although the IPv6
    // one comes first.
    EXPECT_EQ(str(NetworkInterfaceExt::pickLocalIpAddress({{"utun3", {v4b}}, {"en0", {v6, v4a}}})),
              "192.168.1.5");
    // Without a Wi-Fi interface, an IPv4 address on a later interface still beats an IPv6 one on
    // an earlier interface.
    EXPECT_EQ(str(NetworkInterfaceExt::pickLocalIpAddress({{"bridge0", {v6}}, {"docker0", {v4b}}})),
              "10.0.0.2");
    // wlan0 has no address to offer, so the search goes on and ends with the only one left, an
    // IPv6 address.
    EXPECT_EQ(str(NetworkInterfaceExt::pickLocalIpAddress({{"wlan0", {}}, {"tun0", {v6}}})),
              "2001:db8::1");
}

TEST(Naming, NamesAndIcons)
{
    // The instance is shared by the whole process, so it is cleared first to get the fallback name
    // "App". The configuration set further down stays in place after this test; a later one that
    // needs the fallback has to clear it again.
    AppConfig::setInstance(std::nullopt);
    EXPECT_EQ(str(AppConfig::logFile(QDate(2024, 12, 31))), "App_2024-12-31.log");
    AppConfig config;
    config.appName = QStringLiteral("Tavrix");
    AppConfig::setInstance(config);
    EXPECT_EQ(str(AppConfig::logFile(QDate(2024, 3, 7))), "Tavrix_2024-03-07.log");
    // The two flags select four different files, so every combination is checked.
    EXPECT_EQ(str(TrayMenuModel::getTrayIconPath(false, true)), "assets/images/icon_black.png");
    EXPECT_EQ(str(TrayMenuModel::getTrayIconPath(false, false)), "assets/images/icon_light.png");
    EXPECT_EQ(str(TrayMenuModel::getTrayIconPath(true, true)), "assets/images/icon_white.png");
    EXPECT_EQ(str(TrayMenuModel::getTrayIconPath(true, false)), "assets/images/icon.png");
}

// One address, a comma-separated list of rules, and whether at least one rule should match.
struct MatchCase {
    const char *ip;
    const char *rules;
    bool matches;
};

class MatchAny : public testing::TestWithParam<MatchCase> {};

TEST_P(MatchAny, Rules)
{
    EXPECT_EQ(NetworkMatcher::matchAny(GetParam().ip, GetParam().rules), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(Cases, MatchAny,
                         testing::Values(MatchCase{"192.168.1.5", "192.168.1.0/24", true},
                                         MatchCase{"192.168.1.5", "10.0.0.0/8, 192.168.1.5", true},
                                         MatchCase{"192.168.1.5", "192.168.1.0/33", false},
                                         MatchCase{"192.168.1.5", "", false},
                                         MatchCase{"", "0.0.0.0/0", false},
                                         MatchCase{"8.8.8.8", "0.0.0.0/0", true},
                                         MatchCase{"192.168.2.5", "192.168.1.0/24", false},
                                         MatchCase{"10.1.2.3", "10.1.2.3/32", true},
                                         MatchCase{"10.1.2.3", " , 10.1.2.3 ", true},
                                         MatchCase{"10.1.2.3", "10.1.2.4", false},
                                         MatchCase{"10.1.2.3", "*.example.com", false},
                                         MatchCase{"not-an-ip", "10.0.0.0/8", false}));

TEST(NetworkMatcher, Parsing)
{
    EXPECT_FALSE(NetworkMatcher::parseIPv4("1.2.3"));
    // Spaces around the address are dropped, and the first number lands in the highest byte.
    EXPECT_EQ(NetworkMatcher::parseIPv4(" 1.2.3.4 "), 0x01020304u);
    EXPECT_FALSE(NetworkMatcher::parseIPv4("1.2.3.256"));
    EXPECT_FALSE(NetworkMatcher::parseIPv4("1.2.-3.4"));
    EXPECT_EQ(NetworkMatcher::parseCIDR("10.1.2.3/8"), (NetworkMatcher::Cidr{0x0A000000u, 8}));
    // An address without a prefix counts as a block of one address, /32.
    EXPECT_EQ(NetworkMatcher::parseCIDR("10.1.2.3"), (NetworkMatcher::Cidr{0x0A010203u, 32}));
    // /0 is worth its own check, because shifting a 32-bit value by 32 to build the mask is
    // undefined in C++.
    EXPECT_EQ(NetworkMatcher::parseCIDR("10.1.2.3/0"), (NetworkMatcher::Cidr{0u, 0}));
    EXPECT_FALSE(NetworkMatcher::parseCIDR("10.1.2.3/8/1"));
}

TEST(NetworkMatcher, ValidationMessages)
{
    const QString invalid = QStringLiteral("Invalid IP or CIDR format");
    const QString tooMany = QStringLiteral("Max 2 rules allowed");
    // The caller supplies both messages and gets one of them back, or nothing when the list is
    // fine.
    const auto check = [&](const char *text) {
        return NetworkMatcher::getValidationError(text, invalid, tooMany);
    };
    EXPECT_EQ(check(""), std::nullopt);
    EXPECT_EQ(check("10.0.0.1,10.0.0.2"), std::nullopt);
    EXPECT_EQ(check("10.0.0.0/24"), std::nullopt);
    EXPECT_EQ(check("10.0.0.1,10.0.0.2,10.0.0.3"), tooMany);
    // Empty parts count toward the limit here: this text splits into three. matchAny, in contrast,
    // skips empty parts.
    EXPECT_EQ(check("10.0.0.1,,"), tooMany);
    EXPECT_EQ(check("10.0.0.256"), invalid);
    EXPECT_EQ(check("10.0.0.0/40"), invalid);
}

TEST(StringExtension, TextOperations)
{
    using namespace StringExtension;
    EXPECT_TRUE(isUrl("https://a.example"));
    EXPECT_TRUE(isUrl("ftp://host"));
    // The scheme is compared with case, and so is the file ending below.
    EXPECT_FALSE(isUrl("HTTP://a.example"));
    EXPECT_TRUE(isSvg("icon.svg"));
    EXPECT_FALSE(isSvg("icon.SVG"));
    // What follows "base64," is decoded and the text before it is ignored. A missing marker,
    // nothing after it, or characters outside the alphabet give no value rather than empty bytes.
    EXPECT_EQ(getBase64("data:image/png;base64,aGVsbG8="), QByteArray("hello"));
    EXPECT_EQ(getBase64("no marker"), std::nullopt);
    EXPECT_EQ(getBase64("base64,"), std::nullopt);
    EXPECT_EQ(getBase64("base64,@@@"), std::nullopt);
    EXPECT_EQ(str(toMd5("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(str(toMd5(QStringLiteral("中"))), "aed1dfbc31703955e64806b799b67645");
    EXPECT_EQ(compareToLower("ABC", "abc"), 0);
    // By raw character codes "B" (0x42) would come before "a" (0x61); lowering both first puts "a"
    // in front.
    EXPECT_LT(compareToLower("a", "B"), 0);
    // Runs of separators count as one, and those at either end leave no empty parts.
    EXPECT_EQ(splitByMultipleSeparators(" a, b;;c  d,"), (QStringList{"a", "b", "c", "d"}));
}

TEST(DateTimeExtension, Formats)
{
    // Single-digit parts are chosen so that a missing leading zero would show.
    const QDateTime time(QDate(2024, 1, 2), QTime(3, 4, 5));
    EXPECT_EQ(str(DateTimeExtension::show(time)), "2024-01-02");
    EXPECT_EQ(str(DateTimeExtension::showFull(time)), "2024-01-02 03:04:05");
    EXPECT_TRUE(DateTimeExtension::isBeforeNow(time));
}

// The first value is the age in seconds, the second the text expected for it.
class AgeText : public testing::TestWithParam<std::pair<qint64, const char *>> {};

TEST_P(AgeText, AtTheBoundaries)
{
    // Stands in for the translations. The pieces are joined as they are, so the space before "Ago"
    // has to come from here.
    const auto english = [](QStringView key) -> QString {
        if (key == u"ago")
            return QStringLiteral(" Ago");
        if (key == u"just")
            return QStringLiteral("Just now");
        QString unit = key.toString();
        unit[0] = unit[0].toUpper();
        return unit;
    };
    // The current time is passed in, so the results do not depend on the clock or on how long the
    // test takes.
    const QDateTime now(QDate(2024, 6, 1), QTime(12, 0, 0));
    EXPECT_EQ(
        str(DateTimeExtension::lastUpdateTimeDesc(now.addSecs(-GetParam().first), now, english)),
        GetParam().second);
}

// Ages are rounded down at each step: 86399 seconds is one short of a day and stays at 23 hours. A
// month counts as 30 days and a year as 365, so 364 days give 12 months and 400 days 1 year. A
// negative age, an update time in the future, reads "Just now".
INSTANTIATE_TEST_SUITE_P(Ages, AgeText,
                         testing::Values(std::pair{qint64{59}, "Just now"},
                                         std::pair{qint64{60}, "1 Minutes Ago"},
                                         std::pair{qint64{61 * 60}, "1 Hours Ago"},
                                         std::pair{qint64{86399}, "23 Hours Ago"},
                                         std::pair{qint64{3 * 86400}, "3 Days Ago"},
                                         std::pair{qint64{29 * 86400 + 86399}, "29 Days Ago"},
                                         std::pair{qint64{60 * 86400}, "2 Months Ago"},
                                         std::pair{qint64{364 * 86400}, "12 Months Ago"},
                                         std::pair{qint64{400 * 86400}, "1 Years Ago"},
                                         std::pair{qint64{-120}, "Just now"}));

TEST(NumExt, TwoDecimalsTiesAwayFromZero)
{
    // 0.125 is exact in binary and so a true tie; rounding halves to the even digit would give
    // 0.12.
    EXPECT_EQ(str(NumExt::fixed(0.125)), "0.13");
    EXPECT_EQ(str(NumExt::fixed(-0.125)), "-0.13");
    EXPECT_EQ(str(NumExt::fixed(1.005)), "1.00"); // 1.005 is just below the tie in binary
    EXPECT_EQ(str(NumExt::fixed(2)), "2.00");
    EXPECT_EQ(str(NumExt::fixed(1536.0 / 1024)), "1.50");
}

TEST(Picker, SavesIntoNewFoldersAndReadsBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Neither exports nor logs exists yet, so saving has to create both folders.
    const QString path = dir.filePath("exports/logs/Tavrix_2024-01-01.log");
    EXPECT_EQ(Picker::saveFile(path, "first"), path);
    // A second save replaces the content; if it appended, the read below would return
    // "firstsecond".
    EXPECT_EQ(Picker::saveFile(path, "second"), path);
    const auto picked = Picker::readPickedFile(path);
    EXPECT_EQ(str(picked.name), "Tavrix_2024-01-01.log");
    EXPECT_EQ(picked.content, QByteArray("second"));
    // The comparison is exact, so rights for the group or for others would fail it. Qt reports the
    // owner's rights a second time as the current user's.
    EXPECT_EQ(QFile::permissions(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadUser | QFileDevice::WriteUser);
    // A missing file raises an error, so it cannot be mistaken for an empty one.
    EXPECT_THROW(Picker::readPickedFile(dir.filePath("missing")), Picker::Error);
}
