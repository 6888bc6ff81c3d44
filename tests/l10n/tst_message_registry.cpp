/*
 * Checks how MessageRegistry binds catalogues and answers lookups. Loading has two independent
 * steps: initializeMessages binds a catalogue under its resolved name, and setCurrentLocaleName
 * selects the name that lookups follow. When the current name has no catalogue, or the catalogue
 * lacks the message, the default text is the answer. Each test builds its own registry, so
 * bindings do not carry over.
 */
#include "l10n/intl/message_registry.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace {

// Takes the list by value, so the caller's copy keeps its order. Comparing sorted lists keeps the
// tests independent of the order in which names are bound.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Loads as the application does: bind, then make the name current.
void load(MessageRegistry &registry, const QString &name)
{
    // The result is ignored on purpose: a name without a catalogue still becomes current, as the
    // zh_HK test needs.
    registry.initializeMessages(name);
    registry.setCurrentLocaleName(name);
}

TEST(MessageRegistry, AnswersDefaultsBeforeAnyCatalogueIsBound)
{
    MessageRegistry registry;
    EXPECT_FALSE(registry.hasBoundCatalogues());
    EXPECT_EQ(registry.lookup("Confirm", "confirm", {}), "Confirm");
    // The current name has a value before anything is loaded, even though no catalogue is bound
    // yet.
    EXPECT_EQ(registry.currentLocaleName(), "en_US");
    // A name without a catalogue leaves the placeholder in place.
    EXPECT_FALSE(registry.initializeMessages("fr"));
    EXPECT_FALSE(registry.hasBoundCatalogues());
    EXPECT_EQ(registry.lookup("Confirm", "confirm", {}), "Confirm");
}

struct BindCase {
    const char *name;
    bool found;
    QStringList bound;
};

class BindTest : public testing::TestWithParam<BindCase> {};

TEST_P(BindTest, BindsUnderResolvedAndCanonicalName)
{
    const auto &[name, found, bound] = GetParam();
    MessageRegistry registry;
    EXPECT_EQ(registry.initializeMessages(QString::fromUtf8(name)), found);
    EXPECT_EQ(sorted(registry.boundNames()), sorted(bound)) << name;
}

// A successful bind adds just the resolved name: "en_US" and "en-GB" both leave only "en", and
// "zh-cn" leaves "zh_CN". A failed one adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Names, BindTest,
    testing::Values(BindCase{"en", true, {"en"}}, BindCase{"en_US", true, {"en"}},
                    BindCase{"en-GB", true, {"en"}}, BindCase{"zh_CN", true, {"zh_CN"}},
                    BindCase{"zh-cn", true, {"zh_CN"}}, BindCase{"zh_TC", true, {"zh_TC"}},
                    BindCase{"zh", false, {}}, BindCase{"zh_HK", false, {}},
                    BindCase{"zh_TW", false, {}}, BindCase{"zh_Hant_TW", false, {}},
                    BindCase{"fr", false, {}}));

TEST(MessageRegistry, LoadingEnUsAnswersFromTheEnglishCatalogue)
{
    MessageRegistry registry;
    load(registry, "en_US");
    // The current name stays as requested, while the catalogue behind it is the one found by
    // fallback, "en".
    EXPECT_EQ(registry.currentLocaleName(), "en_US");
    ASSERT_NE(registry.currentCatalogue(), nullptr);
    EXPECT_EQ(registry.currentCatalogue()->localeName(), "en");
    EXPECT_EQ(registry.lookup("Global", "global", {}), "Global");
}

TEST(MessageRegistry, ChineseWithoutCatalogueShowsEnglish)
{
    MessageRegistry registry;
    load(registry, "zh_HK");
    EXPECT_EQ(registry.currentLocaleName(), "zh_HK");
    EXPECT_EQ(registry.currentCatalogue(), nullptr);
    EXPECT_EQ(registry.lookup("Confirm", "confirm", {}), "Confirm");

    // Still English once other catalogues are bound.
    registry.initializeMessages("zh_CN");
    // Lookups follow the current name, still zh_HK, so binding zh_CN alone must not switch the
    // text to Chinese.
    EXPECT_EQ(registry.lookup("Confirm", "confirm", {}), "Confirm");
}

TEST(MessageRegistry, CataloguesStayBound)
{
    MessageRegistry registry;
    load(registry, "zh_CN");
    EXPECT_EQ(registry.lookup("Confirm", "confirm", {}), "确定");
    load(registry, "en");
    EXPECT_EQ(registry.lookup("Confirm", "confirm", {}), "Confirm");
    EXPECT_EQ(sorted(registry.boundNames()), QStringList({"en", "zh_CN"}));
    load(registry, "zh_CN");
    // Loading zh_CN again selects the existing binding and adds no second entry.
    EXPECT_EQ(sorted(registry.boundNames()), QStringList({"en", "zh_CN"}));
    EXPECT_EQ(registry.lookup("Confirm", "confirm", {}), "确定");
}

TEST(MessageRegistry, TraditionalGapsFallBackToTheDefault)
{
    MessageRegistry registry;
    load(registry, "zh_TC");
    EXPECT_EQ(registry.lookup("DNS Bypass", "remoteHostsMapping", {}), "DNS Bypass");
    EXPECT_EQ(registry.lookup("Bypass DNS resolution issues via remote config",
                              "remoteHostsMappingDesc", {}),
              "Bypass DNS resolution issues via remote config");
    // This translated entry proves that the zh_TC catalogue is in use, so the English answers
    // above are gaps in it and not a failed load.
    EXPECT_EQ(registry.lookup("Tools", "tools", {}), "設置");
}

TEST(MessageRegistry, KeyFallsBackToTheDefaultText)
{
    MessageRegistry registry;
    load(registry, "zh_CN");
    // messageForKey passes the name as default text and no key.
    EXPECT_EQ(registry.lookup("global", {}, {}), "全局");
    // With neither a key nor a matching entry, the text passed in comes back unchanged.
    EXPECT_EQ(registry.lookup("notAKey", {}, {}), "notAKey");
    EXPECT_EQ(registry.lookup("No X", "nullTip", {"X"}), "暂无X");
    // The entry is found through its default text, but it needs an argument; an empty list throws
    // instead of leaving a hole in the message.
    EXPECT_THROW(registry.lookup("nullTip", {}, {}), MessageArgumentError);
}

} // namespace
