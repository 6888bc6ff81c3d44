/*
 * Tests the stored profile with its parts: subscription figures, override rules, group selections
 * and update dates. Subscription figures come in three forms, a header text, the core's
 * capitalised keys and the stored lower-case keys, and each has its own reader. Profile tests go
 * from JSON to record and back, checking which keys are required, which get defaults and which
 * state is not stored. The last tests cover equality and lookup by id, where insertion order and
 * repeated ids matter.
 */
#include "models/profile.h"
#include "models/record/tree.h"

#include <gtest/gtest.h>

namespace {
Json J(const char *text)
{
    return Json::parse(text);
}
} // namespace

TEST(SubscriptionInfo, HeaderReader)
{
    // Keys are case-sensitive, and a space before the equals sign spoils them: "upload =5" gives
    // 0, while "download= 6" still gives 6. The last of repeated keys wins, and text after a
    // second equals sign is ignored. Values must be whole numbers, with hex allowed, so 0x10 gives
    // 16; 1.5, abc and a figure too large for 64 bits give 0 without failing the rest.
    const struct {
        std::optional<QString> header;
        SubscriptionInfo expected;
    } cases[] = {
        {std::nullopt, {0, 0, 0, 0}},
        {"upload=1; download=2; total=3; expire=4", {1, 2, 3, 4}},
        {"upload=1; download=2; total=3; expire=4;", {1, 2, 3, 4}},
        {"upload=1; download=abc; total=3", {1, 0, 3, 0}},
        {"Upload=5; download=6", {0, 6, 0, 0}},
        {"upload =5; download= 6", {0, 6, 0, 0}},
        {"upload=1=2; total=0x10; expire=1.5", {1, 0, 16, 0}},
        {"upload=1; upload=9;;garbage", {9, 0, 0, 0}},
        {"download=99999999999999999999", {0, 0, 0, 0}},
        {"", {0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.header.value_or("<none>").toStdString());
        EXPECT_EQ(SubscriptionInfo::formHString(c.header), c.expected);
    }
}

TEST(SubscriptionInfo, CoreFormAndStoredForm)
{
    EXPECT_EQ(subscriptionInfoFormCore(J(R"({"Upload":10.7,"Download":2,"Total":3})")),
              (SubscriptionInfo{10, 2, 3, 0}));
    // Null means there is no subscription, so the result is empty rather than a record of zeros.
    EXPECT_EQ(subscriptionInfoFormCore(Json()), std::nullopt);
    EXPECT_THROW(subscriptionInfoFormCore(J(R"({"Upload":"1"})")), JsonTypeError);

    const SubscriptionInfo info{1, 2, 3, 4};
    EXPECT_EQ(toJson(info).dump(), R"({"upload":1,"download":2,"total":3,"expire":4})");
    EXPECT_EQ(fromJson<SubscriptionInfo>(J(R"({"upload":5.9})")), (SubscriptionInfo{5, 0, 0, 0}));
}

TEST(OverrideData, RunningRuleFollowsSwitchAndType)
{
    OverrideData data;
    data.rule.overrideRules = {Rule{"1", "DOMAIN,a.test,DIRECT"}};
    data.rule.addedRules = {Rule{"2", "DOMAIN,b.test,PROXY"}, Rule{"3", "MATCH,DIRECT"}};
    // Rules exist in both lists, but with the switch off none may run. Once enabled, the type
    // picks one list: the default takes addedRules, override takes overrideRules, and the two are
    // never merged.
    EXPECT_TRUE(data.runningRule().isEmpty());
    data.enable = true;
    EXPECT_EQ(data.runningRule(), (QStringList{"DOMAIN,b.test,PROXY", "MATCH,DIRECT"}));
    data.rule.type = OverrideRuleType::override;
    EXPECT_EQ(data.runningRule(), QStringList{"DOMAIN,a.test,DIRECT"});

    EXPECT_EQ(fromJson<OverrideData>(J("{}")), OverrideData());
    EXPECT_EQ(fromJson<OverrideData>(toJson(data)), data);
    EXPECT_THROW(fromJson<OverrideRule>(J(R"({"type":"replace"})")), EnumArgumentError);
    // The rule has a value but no id, and one such entry fails the whole read.
    EXPECT_THROW(fromJson<OverrideRule>(J(R"({"addedRules":[{"value":"x"}]})")), JsonTypeError);
}

TEST(Profile, ReaderDefaultsAndRequiredKeys)
{
    // The duration is in microseconds and its fraction is cut: 86400000000 is 86,400 seconds, or
    // 24 hours.
    const auto profile = fromJson<Profile>(J(R"({"id":"p1","autoUpdateDuration":86400000000.5})"));
    EXPECT_TRUE(profile.autoUpdate);
    EXPECT_EQ(profile.url, "");
    EXPECT_EQ(profile.autoUpdateDuration, std::chrono::hours(24));
    EXPECT_EQ(profile.lastUpdateDate, std::nullopt);
    EXPECT_EQ(profile.overrideData, OverrideData());
    EXPECT_FALSE(profile.isUpdating);

    // The first row lacks the duration and the second has a numeric id. The others carry both
    // required keys in good form, so that only the optional field with the wrong type can cause
    // the throw.
    for (const char *bad : {R"({"id":"p1"})", R"({"id":1,"autoUpdateDuration":1})",
                            R"({"id":"p1","autoUpdateDuration":1,"lastUpdateDate":"yesterday"})",
                            R"({"id":"p1","autoUpdateDuration":1,"selectedMap":{"g":1}})",
                            R"({"id":"p1","autoUpdateDuration":1,"unfoldSet":[1]})",
                            R"({"id":"p1","autoUpdateDuration":1,"subscriptionInfo":[]})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(fromJson<Profile>(J(bad)), JsonTypeError);
    }
}

TEST(Profile, WritesElevenKeysAndRoundTrips)
{
    Profile profile;
    profile.id = "p1";
    profile.label = "Work";
    profile.url = "https://sub.example.test/api?token=secret";
    // A local time is written without a zone suffix, which lets the expected text hold on a
    // machine in any time zone.
    profile.lastUpdateDate = QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30, 456), Qt::LocalTime);
    profile.subscriptionInfo = SubscriptionInfo{1, 2, 3, 4};
    profile.selectedMap = {{"Proxy", "HK 01"}, {"Auto", "JP 02"}};
    profile.unfoldSet = {"Proxy", "Auto"};
    profile.overrideData.enable = true;
    // Set to true so the test can show that it is not stored: the count of eleven keys leaves it
    // out, and the profile read back has it false again.
    profile.isUpdating = true;

    const Json json = toJson(profile);
    EXPECT_EQ(json.size(), 11u);
    EXPECT_EQ(json["lastUpdateDate"], "2024-05-01T10:20:30.456");
    EXPECT_EQ(json["autoUpdateDuration"], 86400000000LL);
    EXPECT_EQ(json["selectedMap"].dump(), R"({"Proxy":"HK 01","Auto":"JP 02"})");
    EXPECT_EQ(json["unfoldSet"].dump(), R"(["Proxy","Auto"])");

    Profile expected = profile;
    expected.isUpdating = false;
    EXPECT_EQ(fromJson<Profile>(json), expected);
    // The url carries a token, and the printed form must not reveal it.
    EXPECT_FALSE(profile.toString().contains("secret"));
    EXPECT_TRUE(profile.toString().startsWith("Profile(id: p1, label: Work"));
}

TEST(Profile, LastUpdateDates)
{
    // Text without a zone stays without one, while an offset is turned into UTC: 10:20:30+02:00
    // becomes 08:20:30.000Z. Milliseconds are written even when the input has none. Month 13 is
    // refused, not carried into the next year.
    const struct {
        const char *text;
        const char *written; // null: the text does not read
    } cases[] = {
        {"2024-05-01T10:20:30.456", "2024-05-01T10:20:30.456"},
        {"2024-05-01 10:20:30", "2024-05-01T10:20:30.000"},
        {"2024-05-01T10:20:30Z", "2024-05-01T10:20:30.000Z"},
        {"2024-05-01T10:20:30+02:00", "2024-05-01T08:20:30.000Z"},
        {"2024-13-01", nullptr},
        {"May 1st", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const Json json{{"id", "p"}, {"autoUpdateDuration", 1}, {"lastUpdateDate", c.text}};
        if (!c.written) {
            EXPECT_THROW(fromJson<Profile>(json), JsonTypeError);
            continue;
        }
        EXPECT_EQ(toJson(fromJson<Profile>(json))["lastUpdateDate"], c.written);
    }
}

TEST(Profile, SelectionsCompareAsMapsAndSets)
{
    Profile a{.id = "p"};
    a.selectedMap = {{"A", "1"}, {"B", "2"}};
    a.unfoldSet = {"x", "y"};
    Profile b = a;
    // The same entries are added in the opposite order, which must not affect equality even though
    // both containers remember that order.
    b.selectedMap = {{"B", "2"}, {"A", "1"}};
    b.unfoldSet = {"y", "x"};
    EXPECT_EQ(a, b);
    // Inserting under a key already held replaces the value but keeps its place, so the keys still
    // read B, A.
    b.selectedMap.insert("A", "3");
    EXPECT_NE(a, b);
    EXPECT_EQ(b.selectedMap.keys(), (QStringList{"B", "A"}));
}

TEST(Profile, GetProfileByIdGivesTheFirst)
{
    const std::vector<Profile> profiles{Profile{.id = "a", .label = QString("first")},
                                        Profile{.id = "b"},
                                        Profile{.id = "a", .label = QString("second")}};
    // Stops the test on null, since the next line reads through the pointer.
    ASSERT_NE(getProfile(profiles, "a"), nullptr);
    EXPECT_EQ(getProfile(profiles, "a")->label, "first");
    EXPECT_EQ(getProfile(profiles, "zz"), nullptr);
}
