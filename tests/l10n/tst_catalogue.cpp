/*
 * Checks the message catalogues themselves: their sizes, that the languages cover the same keys,
 * exact wordings, and how a Message fills in its arguments. The tests go from
 * MessageLookup::forLocale to message(key) to format(arguments), with no fallback to English in
 * between, so a gap shows up as a null message. Keys the program puts together from enum names get
 * a test of their own. The tests share only constants and run in any order; the fixed counts have
 * to follow when a text is added or removed.
 */
#include "enum/enums.h"
#include "l10n/intl/catalogue_data.h"
#include "l10n/intl/message_lookup.h"
#include "qstring_printer.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Throws for an unknown locale instead of returning null, so GoogleTest reports the missing
// catalogue by name and goes on with the other tests.
const MessageLookup &catalogue(const char *name)
{
    const auto *lookup = MessageLookup::forLocale(QString::fromUtf8(name));
    if (!lookup)
        throw std::runtime_error(std::string("no catalogue ") + name);
    return *lookup;
}

// Only for keys that exist and take no argument: the message is dereferenced unchecked, and format
// throws when the number of arguments is wrong.
QString english(const QString &key)
{
    return catalogue("en").message(key)->format({});
}

// Keys whose Chinese texts stay English in both catalogues.
const std::set<QString> kKeptEnglish = {"experimental", "fallback", "ntp", "sniffer",
                                        "success",      "tunnel",   "url"};
// The deliberate gaps of the Traditional Chinese catalogue.
const std::set<QString> kTraditionalGaps = {"remoteHostsMapping", "remoteHostsMappingDesc"};

TEST(Catalogue, SizesAndReaders)
{
    EXPECT_EQ(catalogue("en").size(), 686);
    EXPECT_EQ(catalogue("zh_CN").size(), 686);
    // Two fewer than the others, for the two keys in kTraditionalGaps.
    EXPECT_EQ(catalogue("zh_TC").size(), 684);
    // The lookup wants the exact name: zh_TW is not led to zh_TC, nor zh to zh_CN.
    EXPECT_EQ(MessageLookup::forLocale("zh_TW"), nullptr);
    EXPECT_EQ(MessageLookup::forLocale("zh"), nullptr);

    std::map<MessageReader, int> readers;
    int oneArgumentAccessors = 0;
    int parametrised = 0;
    for (const auto &key : catalogueKeys()) {
        ++readers[key.reader];
        if (!key.firstPlaceholder.empty())
            ++parametrised;
        if (key.reader == MessageReader::Accessor && !key.firstPlaceholder.empty())
            ++oneArgumentAccessors;
    }
    // The three reader counts add up to the catalogue size, 448 + 30 + 208 = 686, so a key that
    // moves from one reader to another changes two of them.
    EXPECT_EQ(readers[MessageReader::Accessor], 448);
    EXPECT_EQ(oneArgumentAccessors, 29);
    EXPECT_EQ(readers[MessageReader::MessageForKey], 30);
    EXPECT_EQ(readers[MessageReader::None], 208);
    // Of the 32 texts with a placeholder 29 are read through accessors, which leaves three for the
    // other kinds of reader.
    EXPECT_EQ(parametrised, 32);
}

TEST(Catalogue, EveryKeyInEveryLanguageAndTranslated)
{
    const auto &en = catalogue("en");
    for (const auto &name : {"zh_CN", "zh_TC"}) {
        const auto &zh = catalogue(name);
        // The walk follows the English keys, so a key present only in Chinese is not seen here;
        // the sizes checked above would give it away.
        for (const auto &key : en.keys()) {
            const auto *message = zh.message(key);
            // This works in both directions: once a listed gap is given a text, the test fails
            // until the key is taken off the list.
            if (QString::fromUtf8(name) == "zh_TC" && kTraditionalGaps.count(key)) {
                EXPECT_EQ(message, nullptr) << key.toStdString();
                continue;
            }
            // An assertion that stops the test, because message is dereferenced right after it.
            ASSERT_NE(message, nullptr) << name << " lacks " << key.toStdString();
            const auto *source = en.message(key);
            // The arguments are counted from the English text, and format throws on any other
            // number, so the counts must agree before formatting.
            ASSERT_EQ(message->argumentCount(), source->argumentCount()) << key.toStdString();
            // Both languages get the same neutral argument, so a difference between the results
            // comes from the fixed wording alone.
            QStringList arguments;
            for (qsizetype i = 0; i < source->argumentCount(); ++i)
                arguments << QStringLiteral("X");
            const auto translated = message->format(arguments);
            EXPECT_FALSE(translated.trimmed().isEmpty()) << key.toStdString();
            EXPECT_FALSE(translated.contains(u'\n')) << key.toStdString();
            // A listed key must equal the English text and any other must differ from it, so
            // translating a listed key also means removing it from kKeptEnglish.
            if (kKeptEnglish.count(key))
                EXPECT_EQ(translated, source->format(arguments)) << key.toStdString();
            else
                EXPECT_NE(translated, source->format(arguments))
                    << name << " keeps the English text of " << key.toStdString();
        }
    }
}

// The English texts hold no Chinese characters: a Chinese text in the English interface comes
// from the code, not from here. (No English text is a name kept in Chinese by design.)
TEST(Catalogue, EnglishTextsHoldNoChinese)
{
    // Matches by Unicode script, so Simplified and Traditional characters are both found.
    const QRegularExpression han(QStringLiteral("\\p{Han}"));
    const auto &en = catalogue("en");
    for (const auto &key : en.keys()) {
        QStringList arguments;
        for (qsizetype i = 0; i < en.message(key)->argumentCount(); ++i)
            arguments << QStringLiteral("X");
        EXPECT_FALSE(en.message(key)->format(arguments).contains(han)) << key.toStdString();
    }
}

TEST(Catalogue, TextsThatOthersRelyOn)
{
    // These shortcuts fit texts without placeholders only, since format is given no arguments.
    const auto zhCN = [](const char *key) { return catalogue("zh_CN").message(key)->format({}); };
    const auto zhTC = [](const char *key) { return catalogue("zh_TC").message(key)->format({}); };
    // Appended to a number, so they keep their leading space in English only.
    EXPECT_EQ(english("ago"), " Ago");
    EXPECT_EQ(english("entries"), " entries");
    EXPECT_EQ(zhCN("ago"), "前");
    EXPECT_EQ(zhTC("entries"), "個項目");
    // The space at the end belongs to the text, so trimming the catalogue would fail here.
    EXPECT_TRUE(zhCN("profileHasUpdate").endsWith(u' '));
    EXPECT_TRUE(zhTC("profileHasUpdate").endsWith(u' '));
    EXPECT_EQ(english("remoteHostsMapping"), "DNS Bypass");
    EXPECT_EQ(zhCN("remoteHostsMapping"), "DNS穿透");
    EXPECT_EQ(english("nodeExclusionPlaceholder"), "HK|Hong Kong|🇭🇰");
    EXPECT_EQ(zhTC("nodeExclusionPlaceholder"), "HK|香港|🇭🇰");
    EXPECT_EQ(zhTC("networkMatchHint"), "輸入 IP 或 CIDR，最多 2 個，以逗號分隔");
    EXPECT_EQ(zhCN("en"), "英语");
    EXPECT_EQ(zhCN("zh_CN"), "简体中文");
    EXPECT_EQ(zhCN("zh_TC"), "繁体中文");
    EXPECT_EQ(zhTC("defaultText"), "預設");
    EXPECT_EQ(zhTC("action_start"), "啟動 / 停止");
    EXPECT_EQ(zhTC("global"), "全域");
}

TEST(Catalogue, ParametrisedTextsInAllLanguages)
{
    // Arguments are matched by position: the first is the port in use, the second the port
    // switched to, and each language must keep that order.
    const auto format = [](const char *locale, const char *key, const QStringList &arguments) {
        return catalogue(locale).message(key)->format(arguments);
    };
    EXPECT_EQ(format("en", "mixedPortAutoSwitched", {"7890", "7891"}),
              "Mixed port 7890 is in use; switched to 7891.");
    EXPECT_EQ(format("zh_CN", "mixedPortAutoSwitched", {"7890", "7891"}),
              "混合端口 7890 已被占用，已切换为 7891。");
    EXPECT_EQ(format("zh_TC", "mixedPortAutoSwitched", {"7890", "7891"}),
              "混合連接埠 7890 已被占用，已改為 7891。");
    EXPECT_EQ(format("en", "selectedCountTitle", {"3"}), "3 items selected");
    EXPECT_EQ(format("zh_TC", "selectedCountTitle", {"3"}), "已選擇 3 項");
    EXPECT_EQ(format("zh_CN", "deleteMultipTip", {"配置"}), "确定删除选中的配置吗？");
    // The spaces around the argument are part of this Traditional text, while the Simplified one
    // above sets its argument without any.
    EXPECT_EQ(format("zh_TC", "deleteTip", {"配置"}), "確定刪除目前的 配置 嗎？");
    EXPECT_EQ(format("zh_CN", "portTip", {"MTU"}), "MTU 必须在 1024 到 49151 之间");
    EXPECT_EQ(format("zh_TC", "urlTip", {"X"}), "X必須為 URL");
    EXPECT_EQ(format("en", "details", {"Proxy"}), "Proxy Details");
    EXPECT_EQ(format("en", "foldTarget", {"Auto"}), "Fold Auto");
    EXPECT_EQ(format("zh_CN", "unfoldTarget", {"Auto"}), "展开Auto");
    EXPECT_EQ(format("zh_TC", "foldTarget", {"Auto"}), "收合Auto");
}

// Builds message keys from the names of an enum: with the prefix "action_", a name "start" gives
// "action_start". Each name is converted with its explicit size and so need not end in a null
// character.
template <typename E> std::vector<QString> names(const char *prefix = "", const char *suffix = "")
{
    std::vector<QString> out;
    for (const auto &name : EnumInfo<E>::names)
        out.push_back(QString::fromUtf8(prefix) +
                      QString::fromUtf8(name.data(), qsizetype(name.size())) +
                      QString::fromUtf8(suffix));
    return out;
}

// Keys joined from parts do not appear whole in the code that uses them. A new value in one of
// these enums needs a text in all three catalogues, or messageForKey would show the bare key.
TEST(Catalogue, NamesFormedAtRunTimeHaveTexts)
{
    std::vector<QString> formed;
    for (const auto &group :
         {names<PageLabel>(), names<Mode>(), names<ProxyCardType>(), names<ProxiesType>(),
          names<HotAction>("action_"), names<RouteMode>("routeMode_"),
          names<RecoveryStrategy>("recoveryStrategy_")})
        formed.insert(formed.end(), group.begin(), group.end());
    // These names are listed by hand and not taken from an enum, so a new variant must be added
    // here. "tonalSpot" stands for the key "tonalSpotScheme".
    for (const auto *variant : {"tonalSpot", "fidelity", "monochrome", "neutral", "vibrant",
                                "expressive", "content", "rainbow", "fruitSalad"})
        formed.push_back(QString::fromUtf8(variant) + "Scheme");
    // The locale names are keys as well, for the names of the languages: "zh_CN" gives "简体中文" in
    // the Simplified catalogue.
    for (const auto *locale : {"en", "zh_CN", "zh_TC"})
        formed.push_back(QString::fromUtf8(locale));
    for (const auto *name : {"en", "zh_CN", "zh_TC"}) {
        for (const auto &key : formed)
            EXPECT_NE(catalogue(name).message(key), nullptr)
                << name << " lacks " << key.toStdString();
    }
}

TEST(Catalogue, AccessorNamesAvoidReservedWords)
{
    std::map<QString, QString> accessors;
    for (const auto &key : catalogueKeys()) {
        // Only keys read through an accessor carry an accessor name; for the other readers it must
        // be empty.
        if (key.reader == MessageReader::Accessor)
            accessors[catalogueText(key.key)] = catalogueText(key.accessorName);
        else
            EXPECT_TRUE(key.accessorName.empty());
    }
    // Keys that are reserved words in C++ or JavaScript get "Text" added. A key that already ends
    // that way, such as defaultText, stays as it is.
    EXPECT_EQ(accessors["delete"], "deleteText");
    EXPECT_EQ(accessors["auto"], "autoText");
    EXPECT_EQ(accessors["import"], "importText");
    EXPECT_EQ(accessors["confirm"], "confirm");
    EXPECT_EQ(accessors["defaultText"], "defaultText");
}

TEST(Message, InsertsArgumentsInOnePass)
{
    // The list of names sets the order of the arguments. The count is 2 although {a} occurs twice,
    // and an unlisted name or an unclosed brace stays as plain text.
    const Message message(u"{a} and {b}, {a} again; {unknown} and {", {"a", "b"});
    EXPECT_EQ(message.argumentCount(), 2);
    // An argument that looks like a placeholder is not expanded again.
    EXPECT_EQ(message.format({"{b}", "x"}), "{b} and x, {b} again; {unknown} and {");
    // Too few arguments throw and leave no placeholder in the result; too many throw as well, as
    // the last check shows.
    EXPECT_THROW(message.format({"only one"}), MessageArgumentError);
    EXPECT_THROW(message.format({}), MessageArgumentError);

    // With no names listed, braces are ordinary characters.
    const Message fixed(u"Use {braces} freely", {});
    EXPECT_EQ(fixed.format({}), "Use {braces} freely");
    EXPECT_THROW(fixed.format({"extra"}), MessageArgumentError);
}

} // namespace
