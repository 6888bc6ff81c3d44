/*
 * Checks how a Config and its parts are read from JSON, written back and compared, and where a bad
 * value throws or falls back to a default. Data goes from a record through toJson to a tree or
 * text, then back through fromJson, which is strict in most places, or compatibleConfigFromJson,
 * which first brings older forms up to date. The safeFromJson readers of single parts go further
 * and replace or correct values. Many expectations compare dumped text, so key names, key order
 * and null entries count as much as the values do.
 */
#include "models/config.h"
#include "models/record/tree.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {
// Malformed text makes Json::parse throw. Inside EXPECT_ANY_THROW that would satisfy the check for
// the wrong reason, so literals used there must be valid JSON.
Json J(const char *text)
{
    return Json::parse(text);
}

using W = DashboardWidget;

// TAVRIX_MODELS_DATA_DIR has to be a string literal, because it is joined to the file name by
// literal concatenation. A file that can't be opened gives an empty array, which callers have to
// tell apart from content. Without the Text flag the bytes arrive untranslated, so line endings
// take part in the comparison.
QByteArray readGolden()
{
    QFile file(QStringLiteral(TAVRIX_MODELS_DATA_DIR "/default_config.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A configuration with a value other than the default in every field.
Config populatedConfig()
{
    Config c;
    // openLogs is left alone in this block: reading a Config turns it to true, so a false value
    // would not survive the round trip.
    c.appSetting.locale = "zh_CN";
    // planInfo has to be in this list. The reader adds cards to a list without it, as
    // ["tunButton"] becoming planInfo, nodeSelection, tunButton shows, and the record read back
    // would then differ.
    c.appSetting.dashboardWidgets = {W::planInfo, W::tunButton, W::memoryInfo};
    c.appSetting.autoRun = true;
    c.appSetting.recoveryStrategy = RecoveryStrategy::override;
    Profile profile{.id = "p1", .label = QString("Main"), .url = "https://sub.example.test/x"};
    profile.selectedMap = {{"Proxy", "HK"}};
    profile.unfoldSet = {"Proxy"};
    // The second profile has only an id, so the round trip covers a filled profile and one left at
    // its defaults.
    c.profiles = {profile, Profile{.id = "p2"}};
    c.hotKeyActions = {HotKeyAction{HotAction::tun, 0x0007001E, {KeyboardModifier::meta}}};
    c.currentProfileId = "p1";
    c.overrideDns = c.overrideNtp = c.overrideSniffer = c.overrideTunnel = true;
    c.overrideExperimental = true;
    // False is the changed value here, since overrideTestUrl is true by default, unlike the flags
    // set above.
    c.overrideTestUrl = false;
    c.dav = DAV{"https://dav.example.test", "me", "", "b.zip"};
    c.networkProps.systemProxy = true;
    c.networkProps.routeMode = RouteMode::bypassPrivate;
    c.vpnProps.smartAutoStop = true;
    c.vpnProps.accessControl.acceptList = {"a"};
    c.themeProps.themeMode = ThemeMode::dark;
    c.themeProps.schemeVariant = DynamicSchemeVariant::fruitSalad;
    c.themeProps.textScale = TextScale{true, 1.2};
    c.proxiesStyle.layout = ProxiesLayout::tight;
    c.proxiesStyle.iconMap = {{"^HK", "hk.png"}};
    c.windowProps = WindowProps{900, 700, 10.5, 20.0, true};
    c.patchClashConfig.mixedPort = 7890;
    c.patchClashConfig.dns.enable = false;
    c.scriptProps =
        ScriptProps{QString("s1"), {Script{"s1", "Rename", "function main(c){return c}"}}};
    c.nodeExcludeFilter = "expire|traffic";
    c.healthCheckTimeout = 3000;
    return c;
}
} // namespace

// Compares text, not values, so a changed default, a renamed key or a moved field fails here until
// the golden file is changed with it. The last check reads the same file back, which ties the
// reader to the same defaults as the writer.
TEST(Config, DefaultMatchesTheGoldenFile)
{
    const QByteArray golden = readGolden();
    // Stops the test at a missing or empty file; otherwise the parse below would throw and hide
    // the cause.
    ASSERT_FALSE(golden.isEmpty());
    // dump(2) indents by two spaces and ends without a line break, so the one that closes the file
    // is added by hand.
    const std::string written = toJson(Config()).dump(2) + "\n";
    EXPECT_EQ(written, golden.toStdString());
    EXPECT_EQ(fromJson<Config>(Json::parse(golden.toStdString())), Config());
}

TEST(Config, EmptyObjectIsTheDefault)
{
    EXPECT_EQ(fromJson<Config>(J("{}")), Config());
    const Json json = toJson(Config());
    // Empty optional fields are written as null and still count as keys. A field added to Config
    // changes this number.
    EXPECT_EQ(json.size(), 20u);
    EXPECT_TRUE(json["currentProfileId"].is_null());
    EXPECT_TRUE(json["dav"].is_null());
    EXPECT_EQ(json["overrideTestUrl"], true);
    EXPECT_EQ(json["healthCheckTimeout"], 5000);
    EXPECT_EQ(json["nodeExcludeFilter"], "");
    // 0xFF00796B is 4278221163, more than a signed 32-bit int can hold, so the color needs a wider
    // or unsigned type all the way into the JSON.
    EXPECT_EQ(json["themeProps"]["primaryColor"], 0xFF00796B);
    EXPECT_TRUE(Config().toString().startsWith("Config(appSetting: AppSettingProps(locale: "));
}

TEST(Config, PopulatedConfigRoundTrips)
{
    const Config config = populatedConfig();
    const Json json = toJson(config);
    EXPECT_EQ(fromJson<Config>(json), config);
    // The second trip goes through text and the migrating reader, which must leave a configuration
    // already in the present form as it is.
    Json copy = Json::parse(json.dump());
    EXPECT_EQ(compatibleConfigFromJson(copy), config);
    EXPECT_EQ(config.currentProfile()->label, "Main");
}

// Each text holds one fault, and that alone must make the whole read throw. Among them are values
// of the wrong kind, such as "3000" for a number, unknown enum names, and missing required keys,
// such as a dav without user or a script without content.
TEST(Config, ReadingFailsOnWrongKinds)
{
    for (const char *bad :
         {R"({"currentProfileId":3})", R"({"healthCheckTimeout":"3000"})",
          R"({"themeProps":"dark"})", R"({"proxiesStyle":{"layout":"dense"}})",
          R"({"appSetting":[]})", R"({"vpnProps":{"routeMode":"global"}})",
          R"({"networkProps":{"bypassDomain":"x"}})", R"({"hotKeyActions":[{"key":4}]})",
          R"({"scriptProps":{"scripts":[{"id":"a","label":"b"}]}})", R"({"dav":{"uri":"x"}})",
          R"({"profiles":[{"id":"p"}]})", R"({"overrideDns":"yes"})",
          R"({"patchClashConfig":{"mode":"Rule"}})"}) {
        SCOPED_TRACE(bad);
        EXPECT_ANY_THROW(fromJson<Config>(J(bad)));
    }
    // The fraction is cut off, not rounded: 2500.9 gives 2500, where rounding would give 2501.
    EXPECT_EQ(fromJson<Config>(J(R"({"healthCheckTimeout":2500.9})")).healthCheckTimeout, 2500);
    // An unknown themeMode doesn't throw here. It discards the whole themeProps object, so the
    // valid pureBlack next to it is lost as well. Only a themeProps that is no object at all, like
    // "dark" above, fails the read.
    EXPECT_EQ(
        fromJson<Config>(J(R"({"themeProps":{"themeMode":"dim","pureBlack":true}})")).themeProps,
        ThemeProps());
}

// Null or absent gives a plain ClashConfig that ignores app, while a value of the wrong kind gives
// the defaults built from app, hence port 9000 for "x". An object keeps what it states: with
// mixed-port 7888 the port is 7888, and the interval is 60 as in app.
TEST(Config, PatchClashConfigDefaults)
{
    const AppDefaults app{9000, 60};
    EXPECT_EQ(configFromJson(J(R"({"patchClashConfig":null})"), app).patchClashConfig,
              ClashConfig());
    EXPECT_EQ(configFromJson(J(R"({})"), app).patchClashConfig, ClashConfig());
    EXPECT_EQ(configFromJson(J(R"({"patchClashConfig":[]})"), app).patchClashConfig,
              defaultClashConfig(app));
    EXPECT_EQ(configFromJson(J(R"({"patchClashConfig":"x"})"), app).patchClashConfig.mixedPort,
              9000);
    const auto partial = configFromJson(J(R"({"patchClashConfig":{"mixed-port":7888}})"), app);
    EXPECT_EQ(partial.patchClashConfig.mixedPort, 7888);
    EXPECT_EQ(partial.patchClashConfig.keepAliveInterval, 60);
}

TEST(Config, MigrationsOfOlderForms)
{
    // Whole-number ids become text: 3 turns into "3" and 7 into "7", while "8" is already text and
    // stays. The current id and the profile ids have to be converted alike, or currentProfile
    // would no longer find its match.
    Json id = J(R"({"currentProfileId":3,"profiles":[{"id":7,"autoUpdateDuration":1},)"
                R"({"id":"8","autoUpdateDuration":1}]})");
    const Config migrated = compatibleConfigFromJson(id);
    EXPECT_EQ(migrated.currentProfileId, "3");
    EXPECT_EQ(migrated.profiles.at(0).id, "7");
    EXPECT_EQ(migrated.profiles.at(1).id, "8");
    // The plain reader does no migration, so the same numeric id is a type error there.
    EXPECT_THROW(fromJson<Config>(J(R"({"currentProfileId":3})")), JsonTypeError);

    // 7.5 is no whole number, so it isn't turned into an id and the read fails.
    Json fractional = J(R"({"profiles":[{"id":7.5,"autoUpdateDuration":1}]})");
    EXPECT_THROW(compatibleConfigFromJson(fractional), JsonTypeError);

    // The older form kept accessControl and its switch at the top level. The migration moves the
    // object into vpnProps and isAccessControl into its enable field; writing the result no longer
    // produces the old key.
    Json access = J(R"({"accessControl":{"mode":"acceptSelected"},"isAccessControl":true,)"
                    R"("vpnProps":{}})");
    const Config withVpn = compatibleConfigFromJson(access);
    EXPECT_TRUE(withVpn.vpnProps.accessControl.enable);
    EXPECT_EQ(withVpn.vpnProps.accessControl.mode, AccessControlMode::acceptSelected);
    EXPECT_FALSE(toJson(withVpn).contains("accessControl"));

    // The move needs an existing vpnProps object to write into. Without one the old settings are
    // dropped and the defaults apply.
    Json withoutVpn = J(R"({"accessControl":{"mode":"acceptSelected"},"isAccessControl":true})");
    EXPECT_EQ(compatibleConfigFromJson(withoutVpn).vpnProps, VpnProps());

    // A step that meets something unexpected stops; the next steps still run.
    Json odd = J(R"({"accessControl":[],"currentProfileId":4})");
    EXPECT_EQ(compatibleConfigFromJson(odd).currentProfileId, "4");
}

// Reading straight from the parser's document and writing without a tree give what the
// tree path gives: the same record, the same failure, the same bytes.
TEST(Config, TextPathMatchesTheTreePath)
{
    const std::string populated = toJson(populatedConfig()).dump();
    EXPECT_EQ(record::toJsonText(populatedConfig()), populated);
    EXPECT_EQ(record::toJsonText(Config()), toJson(Config()).dump());
    // Turns a read into one string, either the record's text or the error message, so two readers
    // can be compared whether they succeed or fail. Failures must therefore agree in wording too.
    // A field that toString leaves out, such as the DAV password, isn't compared.
    const auto outcome = [](const auto &read) -> std::string {
        try {
            return read().toString().toStdString();
        } catch (const std::exception &error) {
            return std::string("failed: ") + error.what();
        }
    };
    // The inputs mix current, older and failing forms. The two overrideDns texts repeat a key with
    // the good value first and then last, so both readers must settle on the same duplicate. 1e30
    // lies far outside the range of an int, and "[]" is valid JSON but no object.
    for (const std::string &text :
         {readGolden().toStdString(), populated, std::string("{}"),
          std::string(R"({"currentProfileId":3,"profiles":[{"id":7,"autoUpdateDuration":1}]})"),
          std::string(R"({"profiles":[{"id":7.5,"autoUpdateDuration":1}]})"),
          std::string(R"({"accessControl":{"mode":"acceptSelected"},"isAccessControl":true,)"
                      R"("vpnProps":{}})"),
          std::string(R"({"patchClashConfig":{"mixed-port":7888,"dns":{"enable":1}}})"),
          std::string(R"({"overrideDns":true,"overrideDns":"yes"})"),
          std::string(R"({"overrideDns":"yes","overrideDns":true})"),
          std::string(R"({"themeProps":{"themeMode":"dim"},"healthCheckTimeout":1e30})"),
          std::string(R"({"dav":{"uri":"x"}})"), std::string("[]")}) {
        SCOPED_TRACE(text);
        const AppDefaults app{9000, 60};
        Json tree = Json::parse(text);
        EXPECT_EQ(outcome([&] { return compatibleConfigFromText(text, app); }),
                  outcome([&] { return compatibleConfigFromJson(tree, app); }));
    }
    // Broken text must surface as the parser's own error and not turn into a default
    // configuration.
    EXPECT_THROW(compatibleConfigFromText("{"), Json::parse_error);
}

// No current id and an id without a match both give a null pointer, so callers have to test it.
// Ids aren't required to be unique: with two profiles named "a", the first in list order is
// returned.
TEST(Config, CurrentProfile)
{
    Config config;
    config.profiles = {Profile{.id = "a", .label = QString("1")},
                       Profile{.id = "a", .label = QString("2")}};
    EXPECT_EQ(config.currentProfile(), nullptr);
    config.currentProfileId = "b";
    EXPECT_EQ(config.currentProfile(), nullptr);
    config.currentProfileId = "a";
    EXPECT_EQ(config.currentProfile()->label, "1");
}

// The safe reader sets openLogs and minimizeOnExit to true whatever the JSON says, and takes null
// as an empty object. The plain reader keeps the false values.
TEST(AppSettingProps, SafeReaderForcesTwoFlags)
{
    EXPECT_EQ(AppSettingProps::safeFromJson(J("{}")), AppSettingProps());
    EXPECT_EQ(AppSettingProps::safeFromJson(Json()), AppSettingProps());
    const Json off = J(R"({"openLogs":false,"minimizeOnExit":false})");
    const auto safe = AppSettingProps::safeFromJson(off);
    EXPECT_TRUE(safe.openLogs && safe.minimizeOnExit);
    const auto plain = fromJson<AppSettingProps>(off);
    EXPECT_FALSE(plain.openLogs || plain.minimizeOnExit);

    // Reading a Config takes the forcing path, so an openLogs of false is written but comes back
    // as true.
    Config config;
    config.appSetting.openLogs = false;
    EXPECT_TRUE(fromJson<Config>(toJson(config)).appSetting.openLogs);
}

// A list without planInfo gets planInfo and nodeSelection in place of its first networkSpeed, or
// at the front if it has none. So tunButton, networkSpeed, networkSpeed becomes tunButton,
// planInfo, nodeSelection, networkSpeed: only the first is replaced. A nodeSelection already
// present isn't added again. networkSpeedSmall and outboundModeV2 are dropped, and a list that has
// planInfo gets nothing added.
TEST(AppSettingProps, DashboardCardList)
{
    const std::vector<W> defaults = defaultDashboardWidgets();
    ASSERT_EQ(defaults.size(), 9u);
    // The last three rows show that one unknown name, one entry that is no string, or null
    // replaces the whole list by the defaults; the valid cards next to it aren't kept.
    const struct {
        const char *json;
        std::vector<W> expected;
    } cases[] = {
        {R"(["networkSpeed","tunButton"])", {W::planInfo, W::nodeSelection, W::tunButton}},
        {R"(["tunButton","networkSpeed","networkSpeed"])",
         {W::tunButton, W::planInfo, W::nodeSelection, W::networkSpeed}},
        {R"(["tunButton","networkSpeedSmall"])", {W::planInfo, W::nodeSelection, W::tunButton}},
        // No second node card is inserted where one exists.
        {R"(["nodeSelection","tunButton"])", {W::planInfo, W::nodeSelection, W::tunButton}},
        {R"(["networkSpeed","nodeSelection"])", {W::planInfo, W::nodeSelection}},
        {R"([])", {W::planInfo, W::nodeSelection}},
        {R"(["planInfo"])", {W::planInfo}},
        {R"(["planInfo","outboundModeV2","tunButton"])", {W::planInfo, W::tunButton}},
        {R"(["planInfo","tunButton","noSuchCard"])", defaults},
        {R"(["planInfo",3])", defaults},
        {R"(null)", defaults},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(dashboardWidgetsSafeFormJson(J(c.json)), c.expected);
    }
    // The plain record reader applies the same card rules. Only a value that is neither a list nor
    // null gets past the fallback and throws.
    EXPECT_EQ(
        fromJson<AppSettingProps>(J(R"({"dashboardWidgets":["tunButton"]})")).dashboardWidgets,
        (std::vector<W>{W::planInfo, W::nodeSelection, W::tunButton}));
    EXPECT_THROW(fromJson<AppSettingProps>(J(R"({"dashboardWidgets":"planInfo"})")), JsonTypeError);
}

// An unknown enum name and a value of the wrong kind raise different error types, and callers may
// tell them apart. "true" as text is not taken for a boolean.
TEST(AppSettingProps, KeysAndEnumerations)
{
    const auto strategy = fromJson<AppSettingProps>(J(R"({"recoveryStrategy":"override"})"));
    EXPECT_EQ(toJson(strategy)["recoveryStrategy"], "override");
    EXPECT_THROW(fromJson<AppSettingProps>(J(R"({"recoveryStrategy":"merge"})")),
                 EnumArgumentError);
    EXPECT_THROW(fromJson<AppSettingProps>(J(R"({"onlyStatisticsProxy":"true"})")), JsonTypeError);
    EXPECT_THROW(fromJson<AppSettingProps>(J(R"({"locale":1})")), JsonTypeError);
    const Json json = toJson(AppSettingProps());
    EXPECT_EQ(json.size(), 22u);
    EXPECT_TRUE(json["locale"].is_null());
    // Pins the order of the nine default cards as well as their names.
    EXPECT_EQ(json["dashboardWidgets"].dump(),
              R"(["planInfo","nodeSelection","systemProxyButton","tunButton","startButton",)"
              R"("outboundMode","trafficUsage","networkDetection","intranetIp"])");
}

TEST(NetworkProps, DefaultsAndReading)
{
    EXPECT_EQ(fromJson<NetworkProps>(J("{}")), NetworkProps());
    EXPECT_EQ(fromJson<Config>(J(R"({"networkProps":null})")).networkProps, NetworkProps());
    // Three positions are pinned besides the size, so an entry inserted or moved before them is
    // noticed.
    const QStringList bypass = NetworkProps().bypassDomain;
    ASSERT_EQ(bypass.size(), 16);
    EXPECT_EQ(bypass[4], "localhost");
    EXPECT_EQ(bypass[12], "172.2*");
    EXPECT_EQ(bypass[15], "192.168.*");
    // An empty list is a choice and stays empty, both read and written. Only null or a missing key
    // brings back the sixteen defaults.
    const auto empty = fromJson<NetworkProps>(J(R"({"bypassDomain":[]})"));
    EXPECT_TRUE(empty.bypassDomain.isEmpty());
    EXPECT_EQ(toJson(empty)["bypassDomain"].dump(), "[]");
    EXPECT_EQ(fromJson<NetworkProps>(J(R"({"bypassDomain":null})")).bypassDomain, bypass);
    const auto route = fromJson<NetworkProps>(J(R"({"routeMode":"bypassPrivate"})"));
    EXPECT_EQ(toJson(route)["routeMode"], "bypassPrivate");
    EXPECT_THROW(fromJson<NetworkProps>(J(R"({"routeMode":"global"})")), EnumArgumentError);
}

// The two flags exclude each other in the safe reader: if both are true, smartAutoStop wins and
// quickResponse is cleared. quickResponse alone is kept, and the plain reader lets both through.
TEST(VpnProps, SafeReaderKeepsSmartStopAndQuickResponseApart)
{
    const auto both = VpnProps::safeFromJson(J(R"({"smartAutoStop":true,"quickResponse":true})"));
    EXPECT_TRUE(both.smartAutoStop);
    EXPECT_FALSE(both.quickResponse);
    EXPECT_TRUE(VpnProps::safeFromJson(J(R"({"quickResponse":true})")).quickResponse);
    const auto plain = fromJson<VpnProps>(J(R"({"smartAutoStop":true,"quickResponse":true})"));
    EXPECT_TRUE(plain.smartAutoStop && plain.quickResponse);

    // A partial accessControl is filled up with defaults key by key. The mode read here differs
    // from the default rejectSelected, and giving a mode and a list doesn't switch enable on.
    const auto access =
        fromJson<VpnProps>(
            J(R"({"accessControl":{"mode":"acceptSelected","acceptList":["a","b"]}})"))
            .accessControl;
    EXPECT_FALSE(access.enable);
    EXPECT_EQ(access.sort, AccessSortType::none);
    EXPECT_TRUE(access.isFilterSystemApp && access.isFilterNonInternetApp);
    EXPECT_EQ(access.acceptList, (QStringList{"a", "b"}));
    // List entries are checked one by one; a number isn't converted to text.
    EXPECT_THROW(fromJson<VpnProps>(J(R"({"accessControl":{"acceptList":[1]}})")), JsonTypeError);
    EXPECT_THROW(fromJson<VpnProps>(J(R"({"accessControl":"on"})")), JsonTypeError);

    const Json json = toJson(VpnProps());
    EXPECT_EQ(json.size(), 13u);
    EXPECT_EQ(json["routeMode"], "config");
    EXPECT_EQ(json["smartAutoStopNetworks"], "");
    EXPECT_EQ(json["accessControl"].size(), 7u);
    EXPECT_EQ(json["accessControl"]["mode"], "rejectSelected");
}

TEST(ThemeProps, ReaderAndSafeReader)
{
    // The two readers differ on a missing color: the plain one leaves it empty, the safe one falls
    // back to the complete default theme, which has a color.
    EXPECT_EQ(fromJson<ThemeProps>(J("{}")).primaryColor, std::nullopt);
    EXPECT_EQ(ThemeProps::safeFromJson(Json()).primaryColor, 0xFF00796B);
    EXPECT_EQ(ThemeProps::safeFromJson(J(R"({"pureBlack":true,"themeMode":"auto"})")),
              ThemeProps());
    // As with bypassDomain, an empty list is kept while null means the defaults.
    EXPECT_TRUE(fromJson<ThemeProps>(J(R"({"primaryColors":[]})")).primaryColors.empty());
    EXPECT_EQ(fromJson<ThemeProps>(J(R"({"primaryColors":null})")).primaryColors,
              defaultPrimaryColors());
    // Each half of textScale has its own default, scale 1.0 and enable false, so setting one
    // leaves the other alone.
    EXPECT_EQ(fromJson<ThemeProps>(J(R"({"textScale":{"enable":true}})")).textScale,
              (TextScale{true, 1.0}));
    EXPECT_EQ(fromJson<ThemeProps>(J(R"({"textScale":{"scale":1.2}})")).textScale,
              (TextScale{false, 1.2}));
    EXPECT_EQ(fromJson<ThemeProps>(J(R"({"schemeVariant":"tonalSpot","themeMode":"system"})"))
                  .schemeVariant,
              DynamicSchemeVariant::tonalSpot);
}

TEST(ProxiesStyle, ReadingAndIcons)
{
    EXPECT_EQ(fromJson<ProxiesStyle>(J(R"({"concurrencyLimit":8.7})")).concurrencyLimit, 8);
    ProxiesStyle wave;
    wave.delayAnimation = DelayAnimationType::wave;
    EXPECT_EQ(fromJson<ProxiesStyle>(J(R"({"delayAnimation":"wave"})")), wave);

    ProxiesStyle style;
    // Patterns are tried in map order and the first match wins. "([" is no valid regular
    // expression and is passed over without ending the search. "Hong Kong 01" fits both "^Hong"
    // and "Kong", and the earlier one supplies hk.png.
    style.iconMap = {{"([", "broken.png"}, {"^Hong", "hk.png"}, {"Kong", "other.png"}};
    EXPECT_EQ(style.iconFor("Hong Kong 01"), "hk.png");
    EXPECT_EQ(style.iconFor("Japan"), std::nullopt);
    // Written order must equal map order, because it decides which icon wins after the next start.
    // The broken pattern is written too.
    EXPECT_EQ(toJson(style)["iconMap"].dump(),
              R"({"([":"broken.png","^Hong":"hk.png","Kong":"other.png"})");
}

TEST(WindowAndScripts, Reading)
{
    // The whole number 900 is read into a floating-point field, so it is written back as 900.0.
    const auto window = fromJson<WindowProps>(J(R"({"width":900})"));
    EXPECT_EQ(window.width, 900.0);
    EXPECT_EQ(window.height, 600.0);
    EXPECT_EQ(toJson(window).dump(),
              R"({"width":900.0,"height":600.0,"top":null,"left":null,"isLocked":false})");

    // A currentId that names no script gives a null pointer, not the first script.
    ScriptProps scripts{QString("gone"), {Script{"a", "A", "x"}}};
    EXPECT_EQ(scripts.currentScript(), nullptr);
    scripts.currentId = "a";
    ASSERT_NE(scripts.currentScript(), nullptr);
    EXPECT_EQ(scripts.currentScript()->label, "A");

    // Equal label and content still give two ids, so scripts can be told apart by id alone.
    const Script one = Script::create("Same", "main");
    const Script two = Script::create("Same", "main");
    EXPECT_NE(one.id, two.id);
    EXPECT_EQ(one.id.size(), 36);
    EXPECT_THROW(fromJson<Script>(J(R"({"id":"a","label":"b","content":null})")), JsonTypeError);
}

// Repeats are dropped and the first position is kept: meta, shift, meta becomes meta, shift.
// Writing follows that order, yet two actions that differ only in it are equal.
TEST(HotKeyAction, ModifiersAreASetInFirstOrder)
{
    const auto action =
        fromJson<HotKeyAction>(J(R"({"action":"tun","modifiers":["meta","shift","meta"]})"));
    EXPECT_EQ(action.key, std::nullopt);
    EXPECT_EQ(action.modifiers.items(),
              (std::vector<KeyboardModifier>{KeyboardModifier::meta, KeyboardModifier::shift}));
    EXPECT_EQ(toJson(action).dump(), R"({"action":"tun","key":null,"modifiers":["meta","shift"]})");
    HotKeyAction reordered = action;
    reordered.modifiers = {KeyboardModifier::shift, KeyboardModifier::meta};
    EXPECT_EQ(reordered, action);
    // A try block is used because the message is checked too. It lists the supported names, so a
    // new HotAction changes the expected text. FAIL is reached only if nothing was thrown.
    try {
        fromJson<HotKeyAction>(J(R"({"key":4})"));
        FAIL() << "a binding needs an action";
    } catch (const EnumArgumentError &error) {
        EXPECT_STREQ(error.what(), "A value must be provided. Supported values: start, view, "
                                   "mode, proxy, tun");
    }
    EXPECT_THROW(fromJson<HotKeyAction>(J(R"({"action":"tun","modifiers":["cmd"]})")),
                 EnumArgumentError);
}

// The password is read from JSON but left out of toJson and toString, so a record that has been
// written and read again comes back without it. A missing uri fails, while a missing fileName
// becomes backup.zip.
TEST(DAV, PasswordIsNeverWritten)
{
    const auto dav = fromJson<DAV>(J(R"({"uri":"https://d.test","user":"me","password":"pw"})"));
    EXPECT_EQ(dav.fileName, "backup.zip");
    EXPECT_EQ(dav.password, "pw");
    EXPECT_EQ(toJson(dav).dump(),
              R"({"uri":"https://d.test","user":"me","fileName":"backup.zip"})");
    EXPECT_FALSE(dav.toString().contains("pw"));
    EXPECT_THROW(fromJson<DAV>(J(R"({"user":"me"})")), JsonTypeError);
}

// Since equality ignores order, a test that cares about order has to compare dumped text or
// keys().
TEST(OrderedCollections, EqualityIgnoresOrderButWritingKeepsIt)
{
    const OrderedMap<QString> ab{{"a", "1"}, {"b", "2"}};
    const OrderedMap<QString> ba{{"b", "2"}, {"a", "1"}};
    EXPECT_EQ(ab, ba);
    EXPECT_NE(ab, (OrderedMap<QString>{{"a", "1"}}));
    EXPECT_NE(record::toTree(ab).dump(), record::toTree(ba).dump());
    EXPECT_EQ(ab.toString(), "{a: 1, b: 2}");

    // Inserting an existing key replaces the value in place and doesn't move the key to the end.
    OrderedMap<QString> replaced = ab;
    replaced.insert("a", "3");
    EXPECT_EQ(replaced.keys(), (QStringList{"a", "b"}));

    const OrderedSet<QString> xy{"x", "y", "x"};
    EXPECT_EQ(xy.size(), 2u);
    EXPECT_EQ(xy, (OrderedSet<QString>{"y", "x"}));
    EXPECT_EQ(record::toTree(xy).dump(), R"(["x","y"])");
}
