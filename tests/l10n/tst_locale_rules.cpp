/*
 * Checks the rules that turn a locale name into a canonical spelling, a catalogue name and an
 * AppLocale. Tables of names and platform tags drive the parameterized suites, while the plain
 * tests cover resolution, text forms, stored settings and the delegate. The expected values come
 * from one builder and three shared locales, so a change to those shifts the expectations in
 * several suites at once.
 */
#include "l10n/app_localization_delegate.h"
#include "l10n/app_localizations.h"
#include "l10n/intl/locale_name.h"
#include "l10n/locale_resolver.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// An omitted country becomes nullopt, whereas "" becomes a country that is present but empty, and
// the rules below treat the two differently. The script has no absent state: leaving it out gives
// an empty string.
AppLocale locale(const char *language, const char *script = "",
                 std::optional<const char *> country = std::nullopt)
{
    return AppLocale{QString::fromUtf8(language), QString::fromUtf8(script),
                     country ? std::optional(QString::fromUtf8(*country)) : std::nullopt};
}

const AppLocale kEnglish = locale("en");
const AppLocale kSimplified = locale("zh", "", "CN");
// The country is "TC" itself, so this does not equal locale("zh", "", "TW"); Taiwan tags reach it
// only through the system mapping.
const AppLocale kTraditional = locale("zh", "", "TC");

// One input with two separate expectations. "EN_us" shows why both are needed: its canonical form
// keeps the language's case, "EN_US", while its language part is lower-cased to "en".
struct NameCase {
    const char *name;
    const char *canonical;
    const char *language;
};

class LocaleNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(LocaleNameTest, CanonicalFormAndLanguagePart)
{
    const auto &[name, canonical, language] = GetParam();
    EXPECT_EQ(LocaleName::canonicalized(QString::fromUtf8(name)), QString::fromUtf8(canonical));
    EXPECT_EQ(LocaleName::languagePart(QString::fromUtf8(name)), QString::fromUtf8(language));
}

// A hyphen becomes an underscore and a two-letter region is upper-cased, so "zh-tc" gives "zh_TC";
// the longer "hant" keeps its case. The language part ends at the separator, not after two
// letters, hence "ast" from "ast_ES" and the whole of "english". Empty, one-letter and
// trailing-underscore names pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Names, LocaleNameTest,
    testing::Values(NameCase{"en", "en", "en"}, NameCase{"EN", "EN", "en"},
                    NameCase{"zh_CN", "zh_CN", "zh"}, NameCase{"zh-tc", "zh_TC", "zh"},
                    NameCase{"zh_tc", "zh_TC", "zh"}, NameCase{"en-gb", "en_GB", "en"},
                    NameCase{"EN_us", "EN_US", "en"}, NameCase{"zh_Hant_TW", "zh_Hant_TW", "zh"},
                    NameCase{"zh-hant", "zh_hant", "zh"}, NameCase{"ast_ES", "ast_ES", "ast"},
                    NameCase{"es_419", "es_419", "es"}, NameCase{"fil", "fil", "fil"},
                    NameCase{"english", "english", "english"}, NameCase{"zh_", "zh_", "zh"},
                    NameCase{"", "", ""}, NameCase{"e", "e", "e"},
                    NameCase{"en_US", "en_US", "en"}));

TEST(LocaleName, ResolvesToTheFirstCandidateThatExists)
{
    // There is no bare "zh" here, and the Chinese misses below depend on that gap.
    const std::set<QString> catalogues = {"en", "zh_CN", "zh_TC"};
    const auto exists = [&](const QString &name) { return catalogues.count(name) > 0; };
    const auto resolve = [&](const char *name) {
        return LocaleName::resolve(QString::fromUtf8(name), exists).value_or("<none>");
    };
    EXPECT_EQ(resolve("en"), "en");
    EXPECT_EQ(resolve("zh_CN"), "zh_CN");
    EXPECT_EQ(resolve("zh_TC"), "zh_TC");
    EXPECT_EQ(resolve("zh-tc"), "zh_TC");
    // No "en_US" exists in the set, so the language part "en" is the candidate that matches.
    EXPECT_EQ(resolve("en_US"), "en");
    EXPECT_EQ(resolve("en-GB"), "en");
    EXPECT_EQ(resolve("zh"), "<none>");
    // The language fallback would need "zh", which is absent. Neither zh_CN nor zh_TC is picked as
    // a near match for another Chinese region.
    EXPECT_EQ(resolve("zh_HK"), "<none>");
    EXPECT_EQ(resolve("zh_TW"), "<none>");
    EXPECT_EQ(resolve("zh_Hant_TW"), "<none>");
    EXPECT_EQ(resolve("fr"), "<none>");
}

TEST(AppLocale, TextFormAndLoadName)
{
    EXPECT_EQ(kEnglish.name(), "en");
    EXPECT_EQ(kSimplified.name(), "zh_CN");
    EXPECT_EQ(kTraditional.name(), "zh_TC");
    EXPECT_EQ(locale("zh", "Hant", "TW").name(), "zh_Hant_TW");
    EXPECT_EQ(locale("zh", "Hans").name(), "zh_Hans");
    EXPECT_EQ(AppLocalizations::localeNameFor(kTraditional), "zh_TC");
    // A present but empty country reduces the load name to the language and drops "Hant" too; with
    // no country at all, the next case keeps the script.
    EXPECT_EQ(AppLocalizations::localeNameFor(locale("zh", "Hant", "")), "zh");
    EXPECT_EQ(AppLocalizations::localeNameFor(locale("zh", "Hant")), "zh_Hant");
    EXPECT_EQ(kTraditional.toString(),
              "AppLocale(languageCode: zh, scriptCode: , countryCode: TC)");
}

TEST(LocaleResolver, SupportedLocalesInOrder)
{
    const auto &supported = LocaleResolver::supportedLocales();
    EXPECT_EQ(supported[0], kEnglish);
    EXPECT_EQ(supported[1], kSimplified);
    EXPECT_EQ(supported[2], kTraditional);
}

TEST(LocaleResolver, LocaleForStoredSetting)
{
    // A missing setting stays nullopt rather than turning into a default locale, so the caller can
    // tell that nothing was chosen.
    EXPECT_EQ(LocaleResolver::localeForString(std::nullopt), std::nullopt);
    EXPECT_EQ(LocaleResolver::localeForString(QString("en")), kEnglish);
    EXPECT_EQ(LocaleResolver::localeForString(QString("zh_CN")), kSimplified);
    // zh_TC stays a catalogue name: nothing turns it into a region of its own.
    EXPECT_EQ(LocaleResolver::localeForString(QString("zh_TC")), kTraditional);
    EXPECT_EQ(LocaleResolver::localeForString(QString("zh_Hant_TW")), locale("zh", "Hant", "TW"));
    // Three parts are read as language, script and country; a fourth makes the whole string
    // invalid instead of being ignored.
    EXPECT_EQ(LocaleResolver::localeForString(QString("a_b_c_d")), std::nullopt);
    EXPECT_EQ(LocaleResolver::localeForSetting(QString("zh_TC")), kTraditional);
}

struct SystemCase {
    const char *tag;
    AppLocale expected;
};

class SystemLocaleTest : public testing::TestWithParam<SystemCase> {};

TEST_P(SystemLocaleTest, MapsOntoASupportedLocale)
{
    const auto &[tag, expected] = GetParam();
    // The raw tag takes two steps, parsing and then mapping, so a failure may come from either;
    // the streamed tag identifies the row.
    EXPECT_EQ(LocaleResolver::systemLocaleFor(LocaleResolver::parseSystemTag(tag)), expected)
        << tag;
}

// English in any listed region gives kEnglish, and languages other than English and Chinese give
// kSimplified, which is not the first supported locale. For Chinese, either a Hant script or a TW,
// HK or MO region is enough for kTraditional: "zh-hant-CN" qualifies by script, and "zh-Hans-HK"
// by region despite its Hans. Letter case does not matter.
INSTANTIATE_TEST_SUITE_P(
    Tags, SystemLocaleTest,
    testing::Values(SystemCase{"en-US", kEnglish}, SystemCase{"en_GB.UTF-8", kEnglish},
                    SystemCase{"EN-au", kEnglish}, SystemCase{"fr-FR", kSimplified},
                    SystemCase{"ja", kSimplified}, SystemCase{"de_DE.UTF-8@euro", kSimplified},
                    SystemCase{"zh", kSimplified}, SystemCase{"zh-CN", kSimplified},
                    SystemCase{"zh-Hans-SG", kSimplified}, SystemCase{"zh_SG", kSimplified},
                    SystemCase{"zh-TW", kTraditional}, SystemCase{"zh_HK.UTF-8", kTraditional},
                    SystemCase{"zh-mo", kTraditional}, SystemCase{"ZH-Hant", kTraditional},
                    SystemCase{"zh-hant-CN", kTraditional}, SystemCase{"zh-Hant-TW", kTraditional},
                    SystemCase{"zh-Hans-HK", kTraditional}));

TEST(LocaleResolver, ParsesPlatformTags)
{
    EXPECT_EQ(LocaleResolver::parseSystemTag("zh-Hant-TW"), locale("zh", "Hant", "TW"));
    // The encoding suffix is cut off, and a second part such as "TW" or "419" lands in the
    // country, leaving the script empty.
    EXPECT_EQ(LocaleResolver::parseSystemTag("zh_TW.UTF-8"), locale("zh", "", "TW"));
    EXPECT_EQ(LocaleResolver::parseSystemTag("es-419"), locale("es", "", "419"));
    EXPECT_EQ(LocaleResolver::parseSystemTag("en"), kEnglish);
}

TEST(AppLocalizationDelegate, SupportsEveryEnglishAndChineseLocale)
{
    const AppLocalizationDelegate delegate;
    EXPECT_TRUE(delegate.isSupported(locale("en", "", "US")));
    // Support depends on the language, not on a catalogue: zh_HK is accepted here although
    // resolving that name against the catalogue set above finds nothing.
    EXPECT_TRUE(delegate.isSupported(locale("zh", "", "HK")));
    EXPECT_TRUE(delegate.isSupported(locale("zh")));
    EXPECT_TRUE(delegate.isSupported(locale("zh", "Hant", "TW")));
    EXPECT_TRUE(delegate.isSupported(kTraditional));
    EXPECT_FALSE(delegate.isSupported(locale("fr")));
    EXPECT_FALSE(delegate.isSupported(locale("ja", "", "JP")));
    EXPECT_FALSE(delegate.shouldReload(AppLocalizationDelegate{}));
}

} // namespace
