/*
 * Checks the settings of the proxies page: which style options are offered, what a choice writes,
 * which filter patterns are accepted and how they match, and whether the pages load. The tests
 * that store something build a Rig, point a model or a page at its source, and then read the
 * configuration cells and the number of applies. Pattern tests need no world, as
 * NodeExcludeValidator and CorePattern work on text alone. The pages are given no source by the
 * test, so the Rig comes before them.
 */
#include "cells/config_cells.h"
#include "core_config/core_pattern.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_resolver.h"
#include "standalone_world.h"
#include "state/state.h"
#include "support/screen_harness.h"
#include "views/proxies_settings/advanced_settings_model.h"
#include "views/proxies_settings/node_exclude_validator.h"
#include "views/proxies_settings/proxies_style_model.h"
#include "widgets/navigation/navigator.h"

#include <QQuickStyle>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ProxiesSettingsPlugin)

namespace {
// Ends in a slash, because the tests append bare file names to it.
const QString kModule = QStringLiteral("qrc:/qt/qml/Tavrix/Views/ProxiesSettings/");

// The settings over a standalone world; applies are counted by its commands.
struct Rig {
    // The world comes first, since the source and the references are made from it and must not
    // outlive it.
    StandaloneWorld world;
    GlobalState &state = world.state;
    ConfigCells &config = world.config;
    ProxiesSettingsSource source{world.context};
    Rig() { ProxiesSettingsSource::setProcessInstance(&source); }
    ~Rig() { ProxiesSettingsSource::setProcessInstance(nullptr); }
    // Reads a running total that is not reset, so a test with several steps expects the sum so far
    // and not the count of its last step.
    int applies() const { return world.commands.debouncedApplies; }
};

QStringList titles(const std::vector<ProxiesStyleModel::Section> &sections)
{
    QStringList out;
    for (const auto &section : sections)
        out << section.title;
    return out;
}
} // namespace

class TestProxiesSettingsView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        AppLocalizations::load(*LocaleResolver::localeForString(QStringLiteral("en")));
    }

    // Four sections with the tab layout, five (with the icon style) with the list layout;
    // the style and size labels are the catalogue's texts of the option names.
    void styleSections()
    {
        // A style left at its defaults has the tab layout, which is why the icon section is absent
        // at first.
        ProxiesStyle style;
        QCOMPARE(titles(ProxiesStyleModel::sectionsFor(style)),
                 (QStringList{"Style", "Sort", "Layout", "Size"}));
        style.type = ProxiesType::list;
        const auto sections = ProxiesStyleModel::sectionsFor(style);
        QCOMPARE(titles(sections), (QStringList{"Style", "Sort", "Layout", "Size", "Icon Style"}));
        QStringList labels;
        // Sections 0 and 3 are Style and Size; their options are joined into one list, two of the
        // first and three of the second.
        for (int i : {0, 3})
            for (const auto &option : sections[size_t(i)].options)
                labels << option.label;
        QCOMPARE(labels, (QStringList{"Tab", "List", "Standard", "Compact", "Min"}));
        // The selected option is kept as the number of the enum value, not as a position found by
        // its label.
        QCOMPARE(sections[0].selected, int(ProxiesType::list));
    }

    // Choosing writes only its field; the same option again changes nothing.
    void chooseWritesOneField()
    {
        Rig rig;
        ProxiesStyleModel model;
        model.setSource(&rig.source);
        ProxiesStyle before = rig.config.proxiesStyleSetting()->value();
        // A field that the choice does not concern gets a known value, so the comparison with the
        // whole expected style shows whether it was carried over.
        before.concurrencyLimit = 32;
        rig.config.proxiesStyleSetting()->setValue(before);
        model.choose(QStringLiteral("sortType"), int(ProxiesSortType::delay));
        ProxiesStyle expected = before;
        expected.sortType = ProxiesSortType::delay;
        QCOMPARE(rig.config.proxiesStyleSetting()->value(), expected);
        // Created after the first choice, so it counts just the repeated one and the invalid one
        // below.
        QSignalSpy changes(rig.config.proxiesStyleSetting(), &StateCell::valueChanged);
        model.choose(QStringLiteral("sortType"), int(ProxiesSortType::delay));
        QCOMPARE(rig.config.proxiesStyleSetting()->value(), expected);
        // No layout has the number 99; such a value is ignored and not cast into the style.
        model.choose(QStringLiteral("layout"), 99);
        QCOMPARE(rig.config.proxiesStyleSetting()->value(), expected);
        // The stored value is what must not change. The signal is merely bounded, at one for each
        // of the two calls.
        QVERIFY(changes.size() <= 2);
    }

    void validator_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        const QString format = QStringLiteral("Please check the format");
        // Blank text counts as valid because it is how the filter is cleared.
        QTest::newRow("blank") << "   "
                               << "";
        QTest::newRow("placeholder") << QStringLiteral("HK|Hong Kong|🇭🇰") << "";
        QTest::newRow("classes") << "^(?i)[a-z]+\\d{2}$"
                                 << "";
        // The core's dialect: look-around, back-references, inline flags anywhere.
        QTest::newRow("look-around") << "^(?=.*(?i)(港|HK))(?!.*(?<=剩余)流量).*$"
                                     << "";
        QTest::newRow("back-reference") << "(a)\\1"
                                        << "";
        // The fault is noticed at the end of the text, so the offset equals its length, 3.
        QTest::newRow("unbalanced")
            << "(HK" << format + ": missing closing parenthesis at offset 3";
        // Offsets count characters and not UTF-8 bytes: the bracket and two Chinese characters
        // give 3, where bytes would give 7.
        QTest::newRow("class") << "[香港"
                               << format +
                                      ": missing terminating ] for character class at offset 3";
        // Here the offset is the start of the look-behind itself, not the place of the repetition
        // inside it.
        QTest::newRow("look-behind of any length")
            << "(?<=a+)HK" << format + ": lookbehind assertion is not fixed length at offset 0";
        // The core's own reading: the option letter "u" taken, the verbs that switch off the
        // engine's shortcuts refused.
        QTest::newRow("option letter u") << "(?u)(?i)(港|HK)"
                                         << "";
        // The offset refers to the text as typed: four characters of "(?u)" and three after it
        // make 7. Counted without the option it would be 3 and mislead the user.
        QTest::newRow("option letter u before a fault")
            << "(?u)[香港" << format + ": missing terminating ] for character class at offset 7";
        QTest::newRow("verb switching off a shortcut")
            << "(*NO_JIT)HK" << format + ": (*NO_JIT) is not allowed at offset 0";
    }
    void validator()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        // An empty message means that the pattern is accepted.
        QCOMPARE(NodeExcludeValidator().validate(text), error);
    }

    // Patterns match anywhere, case-sensitive, in the core's dialect and on characters (a
    // flag emoji is two, a Chinese character one); a pattern that does not compile matches
    // nothing; one that goes past the match limit matches nothing from then on.
    void patterns()
    {
        QVERIFY(CorePattern(QStringLiteral("^HK")).matches(QStringLiteral("HK-Auto")));
        QVERIFY(!CorePattern(QStringLiteral("^HK")).matches(QStringLiteral("Auto-HK")));
        QVERIFY(!CorePattern(QStringLiteral("hk")).matches(QStringLiteral("HK")));
        // An inline flag holds from its place onwards: "-Iplc" may differ in case, while the "HK"
        // before it may not, as the next line shows.
        QVERIFY(CorePattern(QStringLiteral("HK(?i)-iplc")).matches(QStringLiteral("HK-Iplc")));
        QVERIFY(!CorePattern(QStringLiteral("HK(?i)-iplc")).matches(QStringLiteral("hk-iplc")));
        QVERIFY(CorePattern(QStringLiteral("^(?!.*剩余).*(?<=🇭🇰 )香港$"))
                    .matches(QStringLiteral("🇭🇰 香港")));
        // The flag takes the two dots, one for each regional indicator. In UTF-16 it is four
        // units, so matching by units would fail here.
        QVERIFY(CorePattern(QStringLiteral("^..\\s.{2}$")).matches(QStringLiteral("🇭🇰 香港")));
        QVERIFY(!CorePattern(QStringLiteral("(")).matches(QStringLiteral("(")));

        // Each run of a's can be split into ones and twos in very many ways, over a hundred
        // million for forty of them. The "!" at the end makes every one fail, so the search runs
        // into the match limit.
        CorePattern runaway(QStringLiteral("^(a|aa)+$"));
        // Matched once before the limit is hit, so that the refusal of the same text at the end
        // can come from nothing but the remembered state.
        QVERIFY(runaway.matches(QStringLiteral("aaaa")));
        QVERIFY(!runaway.matches(QString(40, QLatin1Char('a')) + "!"));
        QVERIFY(runaway.pastLimit());
        QVERIFY(!runaway.matches(QStringLiteral("aaaa")));
    }

    // The filter is stored trimmed and the apply asked for; a refused one stores nothing.
    // A health-check time-out is written into the configuration and applied; options are
    // labelled as the rows show them.
    void advancedSettings()
    {
        Rig rig;
        AdvancedSettingsModel model;
        model.setSource(&rig.source);
        // The spaces around the pattern are dropped before it is stored.
        QVERIFY(model.submitFilter(QStringLiteral("  HK|JP  ")));
        QCOMPARE(rig.config.nodeExcludeFilter()->value(), QStringLiteral("HK|JP"));
        // The unclosed group is refused, and the filter stored before stays in force.
        QVERIFY(!model.submitFilter(QStringLiteral("(HK")));
        QCOMPARE(rig.config.nodeExcludeFilter()->value(), QStringLiteral("HK|JP"));
        QVERIFY(model.submitFilter(QStringLiteral(" ")));
        QCOMPARE(rig.config.nodeExcludeFilter()->value(), QString());
        // Two of the three submissions count: the first pattern and the clearing one. The refused
        // one asks for no apply.
        QCOMPARE(rig.applies(), 2);

        model.setHealthCheckTimeout(2000);
        QCOMPARE(rig.state.config().healthCheckTimeout, 2000);
        QCOMPARE(model.healthCheckTimeout(), 2000);
        QCOMPARE(rig.applies(), 3);
        // A value that is not among the offered ones is dropped, so the configuration keeps 2000.
        model.setHealthCheckTimeout(1234);
        QCOMPARE(rig.state.config().healthCheckTimeout, 2000);

        QCOMPARE(AdvancedSettingsModel::concurrencyTexts().last().toString(),
                 QStringLiteral("64 (Not Recommended)"));
        QCOMPARE(AdvancedSettingsModel::timeoutTexts().first().toString(), QStringLiteral("1s"));
        QCOMPARE(AdvancedSettingsModel::animationTexts().first().toString(),
                 QStringLiteral("Default"));
        // The two setters write different fields of the same style, so the limit must still be
        // there after the animation is set.
        model.setConcurrencyLimit(64);
        model.setDelayAnimation(int(DelayAnimationType::wave));
        QCOMPARE(rig.config.proxiesStyleSetting()->value().concurrencyLimit, 64);
        QCOMPARE(rig.config.proxiesStyleSetting()->value().delayAnimation,
                 DelayAnimationType::wave);

        // Each entry is a pair of pattern and icon, wrapped in a QVariant so that it stays one
        // nested list. Their order has to survive, as the first matching pattern decides the icon.
        model.setIconEntries({QVariant(QVariantList{"^HK", "https://x/hk.png"}),
                              QVariant(QVariantList{"JP", "data:x"})});
        const OrderedMap<QString> &map = rig.config.proxiesStyleSetting()->value().iconMap;
        QCOMPARE(map.size(), size_t(2));
        QCOMPARE(map.begin()->first, QStringLiteral("^HK"));
        QCOMPARE(model.iconEntries().size(), 2);
    }

    // The pages load without warnings; the sheet shows the icon style only with the list
    // layout, and a tap on an option stores it.
    void pages()
    {
        Rig rig;
        ScreenHarness sheet;
        QVERIFY(sheet.showFile(kModule + "ProxiesSettingsSheet.qml", {480, 800}));
        // With the tab layout the section is not even created, so the search covers hidden items
        // as well.
        QVERIFY(!sheet.find(QStringLiteral("section_iconStyle")));
        sheet.click(QStringLiteral("option_type_1"));
        QCOMPARE(rig.config.proxiesStyleSetting()->value().type, ProxiesType::list);
        // The open sheet follows the stored style: the section appears without loading the page
        // again, possibly a moment later, hence the wait.
        QTRY_VERIFY(sheet.findVisible(QStringLiteral("section_iconStyle")));
        QVERIFY(sheet.clean());

        // Each page gets a harness of its own, so a warning is reported against the page that
        // caused it.
        ScreenHarness advanced;
        QVERIFY(advanced.showFile(kModule + "ProxiesAdvancedSettings.qml", {1280, 800}));
        QVERIFY(advanced.findVisible(QStringLiteral("animationRow")));
        QVERIFY(advanced.clean());

        ScreenHarness icons;
        QVERIFY(icons.showFile(kModule + "IconConfigView.qml", {1280, 800}));
        QVERIFY(icons.findVisible(QStringLiteral("iconMapEditor")));
        QVERIFY(icons.clean());
    }
};

QTEST_MAIN(TestProxiesSettingsView)
#include "tst_proxies_settings_view.moc"
