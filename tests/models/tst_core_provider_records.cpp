/*
 * Tests how provider, VPN option, update parameter and core state records are read from JSON and
 * written back. Two sample texts hold well-formed input; the failure checks parse a fresh copy and
 * change or drop a single key, so a failing row points at one field. Writers are compared by
 * dumped text or key list, which makes key order part of the test: Json has to keep keys in the
 * order they were added.
 */
#include "models/android_vpn_options.h"
#include "models/core_state.h"
#include "models/external_provider.h"
#include "models/update_params.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {
Json parse(const char *text)
{
    return Json::parse(text);
}

const char *kProvider =
    R"({"name":"sub","type":"Proxy","path":"/p/sub.yaml","count":12.7,
        "subscription-info":{"Upload":1,"Download":2.5,"Total":30,"Expire":0},
        "vehicle-type":"HTTP","update-at":"2024-05-01T12:00:00Z"})";

const char *kVpnOptions =
    R"({"enable":true,"port":7890,"allowBypass":false,"systemProxy":true,
        "bypassDomain":["localhost"],"ipv4Address":"172.19.0.1/30","ipv6Address":"",
        "dnsServerAddress":"172.19.0.2"})";
} // namespace

TEST(ExternalProvider, ReadsTheCoreForm)
{
    const auto provider = fromJson<ExternalProvider>(parse(kProvider));
    // Fractions are cut off, not rounded: 12.7 in the sample gives 12, and a Download of 2.5 gives
    // 2.
    EXPECT_EQ(provider.count, 12);
    EXPECT_FALSE(provider.isUpdating);
    ASSERT_TRUE(provider.subscriptionInfo.has_value());
    EXPECT_EQ(provider.subscriptionInfo->download, 2);
    EXPECT_EQ(provider.subscriptionInfo->total, 30);
    EXPECT_EQ(provider.updateAt, QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC));

    const Json written = toJson(provider);
    // Besides key names and order this pins the date form: 12:00:00Z comes back with milliseconds,
    // as 12:00:00.000Z.
    EXPECT_EQ(
        written.dump(),
        R"({"name":"sub","type":"Proxy","path":"/p/sub.yaml","count":12,"subscription-info":{"upload":1,"download":2,"total":30,"expire":0},"isUpdating":false,"vehicle-type":"HTTP","update-at":"2024-05-01T12:00:00.000Z"})");
    // The written figures are lower-case, so they do not read back through the core form.
    EXPECT_EQ(fromJson<ExternalProvider>(written).subscriptionInfo, SubscriptionInfo{});
}

TEST(ExternalProvider, BrokenReplies)
{
    struct Case {
        const char *key;
        Json value; // null: the key is removed
    };
    // Rows with nullptr test a required key that is missing; the others keep the key but give it
    // an unusable value, such as a figure sent as text.
    const Case cases[] = {
        {"vehicle-type", nullptr},
        {"update-at", "soon"},
        {"count", nullptr},
        {"name", 3},
        {"subscription-info", Json::parse(R"({"Upload":"1"})")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        Json json = parse(kProvider);
        if (c.value.is_null())
            json.erase(c.key);
        else
            json[c.key] = c.value;
        EXPECT_ANY_THROW(fromJson<ExternalProvider>(json));
    }
    Json noInfo = parse(kProvider);
    // Null is allowed here and reads as no record at all, which differs from a record of zeros.
    noInfo["subscription-info"] = nullptr;
    EXPECT_FALSE(fromJson<ExternalProvider>(noInfo).subscriptionInfo.has_value());
}

TEST(UpdateParams, WireKeys)
{
    UpdateParams params;
    params.mixedPort = 7890;
    const Json json = toJson(params);
    std::vector<std::string> keys;
    for (const auto &[key, value] : json.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"tun", "mixed-port", "allow-lan", "find-process-mode",
                                              "mode", "log-level", "ipv6", "tcp-concurrent",
                                              "external-controller", "unified-delay"}));
    EXPECT_EQ(json["external-controller"], "");
    EXPECT_EQ(json["tun"], toJson(Tun{}));
    params.externalController = ExternalControllerStatus::open;
    params.findProcessMode = FindProcessMode::always;
    EXPECT_EQ(toJson(params)["external-controller"], "127.0.0.1:9090");
    EXPECT_EQ(toJson(params)["find-process-mode"], "always");
}

TEST(CoreState, WireKeys)
{
    const CoreState state{VpnProps{}, true, "Work", {"a.example"}};
    const Json json = toJson(state);
    EXPECT_EQ(json["vpn-props"], toJson(VpnProps{}));
    // Comparing from this key to the closing brace shows that vpn-props comes earlier and that
    // nothing follows bypass-domain.
    EXPECT_EQ(
        json.dump().substr(json.dump().find("\"only-statistics")),
        R"("only-statistics-proxy":true,"current-profile-name":"Work","bypass-domain":["a.example"]})");
}

TEST(AndroidVpnOptions, DefaultsAndStrictFields)
{
    const auto options = fromJson<AndroidVpnOptions>(parse(kVpnOptions));
    // The sample has no routeMode, routeAddress, dozeSuspend or accessControl, so these four
    // checks show what a missing key turns into.
    EXPECT_EQ(options.routeMode, "config");
    EXPECT_TRUE(options.routeAddress.isEmpty());
    EXPECT_FALSE(options.dozeSuspend);
    EXPECT_FALSE(options.accessControl.has_value());
    EXPECT_EQ(fromJson<AndroidVpnOptions>(toJson(options)), options);

    // These keys have no fallback: dropping one must fail the read instead of giving, say, a port
    // of 0.
    for (const char *key : {"enable", "port", "bypassDomain", "dnsServerAddress"}) {
        SCOPED_TRACE(key);
        Json json = parse(kVpnOptions);
        json.erase(key);
        EXPECT_ANY_THROW(fromJson<AndroidVpnOptions>(json));
    }
    Json badList = parse(kVpnOptions);
    // One wrong element fails the whole list; the good "a" before it does not save the read.
    badList["bypassDomain"] = Json::parse(R"(["a", 1])");
    EXPECT_THROW(fromJson<AndroidVpnOptions>(badList), JsonTypeError);
}
