/*
 * Pins the JSON exchanged as calls, replies and messages, mostly by comparing dumped text, so key
 * names, key order and escaping all count. An Action sends a method, data and id; an ActionResult
 * answers with the same fields plus a numeric code, and toResult turns it into a success or an
 * error. Parameter records supply the data of a call, and PackedSetupParams keeps one of them
 * compressed.
 */
#include "models/action.h"
#include "models/action_result.h"
#include "models/app_message.h"
#include "models/change_proxy_params.h"
#include "models/delay.h"
#include "models/init_params.h"
#include "models/setup_params.h"
#include "models/update_geo_data_params.h"

#include <gtest/gtest.h>

namespace {
Json parse(const char *text)
{
    return Json::parse(text);
}
} // namespace

// Missing, null and 0 all mean success, and -1 means error. Any other number is refused, as is "0"
// given as text, so an unknown code can't pass for a success.
TEST(ActionResult, CodeReadsAsResultType)
{
    struct Case {
        const char *json;
        std::optional<ResultType> code; // empty: the read fails
    };
    const Case cases[] = {
        {R"({"method":"getProxies","data":"x","id":"getProxies#1"})", ResultType::success},
        {R"({"method":"getProxies","data":"x","code":null})", ResultType::success},
        {R"({"method":"getProxies","data":"x","code":0})", ResultType::success},
        {R"({"method":"getProxies","data":"x","code":-1})", ResultType::error},
        {R"({"method":"getProxies","data":"x","code":1})", std::nullopt},
        {R"({"method":"getProxies","data":"x","code":0.5})", std::nullopt},
        {R"({"method":"getProxies","data":"x","code":"0"})", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        // Asks whether a code is expected at all, not whether it is nonzero; the success rows take
        // this branch too.
        if (c.code)
            EXPECT_EQ(fromJson<ActionResult>(parse(c.json)).code, *c.code);
        else
            EXPECT_THROW(fromJson<ActionResult>(parse(c.json)), std::exception);
    }
}

// The method is required, and leaving it out raises the same error type as an unknown name. id and
// data may be missing and then read as empty and null, but an id that is present must be text.
TEST(ActionResult, StrictFields)
{
    EXPECT_THROW(fromJson<ActionResult>(parse(R"({"method":"nope"})")), EnumArgumentError);
    EXPECT_THROW(fromJson<ActionResult>(parse(R"({"data":1})")), EnumArgumentError);
    EXPECT_THROW(fromJson<ActionResult>(parse(R"({"method":"crash","id":5})")), JsonTypeError);
    const auto noId = fromJson<ActionResult>(parse(R"({"method":"crash"})"));
    EXPECT_FALSE(noId.id.has_value());
    EXPECT_TRUE(noId.data.is_null());
}

TEST(ActionResult, RoundTripWritesCodeAsNumber)
{
    // The keys in data stand as "b" before "a" on purpose: they must come back in that order, not
    // sorted. The code returns as -1, not as an enum name.
    const char *text =
        R"({"method":"validateConfig","data":{"b":1,"a":[2]},"id":"validateConfig#7","code":-1})";
    const auto result = fromJson<ActionResult>(parse(text));
    EXPECT_EQ(toJson(result).dump(), text);
    EXPECT_EQ(fromJson<ActionResult>(toJson(result)), result);
}

// On success, data passes through unchanged. On error, data must be a string, since it becomes the
// message. An object there throws only when toResult is called, because reading the record accepts
// data of any kind.
TEST(ActionResult, ToResult)
{
    const auto ok = fromJson<ActionResult>(parse(R"({"method":"getConfig","data":{"a":1}})"));
    EXPECT_EQ(ok.toResult(), Result<Json>::success(parse(R"({"a":1})")));

    const auto failed =
        fromJson<ActionResult>(parse(R"({"method":"getConfig","data":"bad yaml","code":-1})"));
    EXPECT_EQ(failed.toResult(), Result<Json>::error("bad yaml"));

    const auto mapError =
        fromJson<ActionResult>(parse(R"({"method":"getConfig","data":{"a":1},"code":-1})"));
    EXPECT_THROW(mapError.toResult(), JsonTypeError);
    EXPECT_EQ(Result<QString>::error("x").toString().toStdString(),
              "Result<String>(data: null, type: ResultType.error, message: x)");
}

// Parameters are first written as JSON text, and that text is stored as a string in data. This is
// why the inner quotes are escaped, and the receiver has to parse twice. A call without parameters
// still writes data as null.
TEST(Action, ParameterRecordsTravelAsTextInsideData)
{
    const auto action = Action::withParams(ActionMethod::changeProxy,
                                           ChangeProxyParams{"Proxy", "HK 01"}, "changeProxy#1");
    EXPECT_EQ(
        toJson(action).dump(),
        R"({"method":"changeProxy","data":"{\"group-name\":\"Proxy\",\"proxy-name\":\"HK 01\"}","id":"changeProxy#1"})");
    EXPECT_EQ(toJson(Action{ActionMethod::getIsInit, nullptr, "getIsInit#2"}).dump(),
              R"({"method":"getIsInit","data":null,"id":"getIsInit#2"})");
}

TEST(Action, WireTextIsTheRecordsJson)
{
    // toJsonText must match dump() byte for byte, so the samples need escapes: quotes, a line
    // break, a tab, a backslash, a control character and letters outside ASCII. Keep \x01 last in
    // its literal, since a hex escape swallows any hex digits after it.
    const Action actions[] = {
        Action::withParams(ActionMethod::changeProxy, ChangeProxyParams{"Proxy", "HK \"01\""},
                           "changeProxy#1"),
        {ActionMethod::getIsInit, nullptr, "getIsInit#2"},
        {ActionMethod::validateConfig, "mode: rule\n\t\u00e9\u4e2d", "validateConfig#3"},
        {ActionMethod::closeConnection, "a\\b\x01", "id with \"quotes\""},
    };
    for (const auto &action : actions)
        EXPECT_EQ(action.toJsonText().toStdString(), toJson(action).dump());
}

TEST(ParameterRecords, WireKeysInOrder)
{
    EXPECT_EQ(toJson(InitParams{"/home/u/.tavrix", 14}).dump(),
              R"({"home-dir":"/home/u/.tavrix","version":14})");
    EXPECT_EQ(toJson(UpdateGeoDataParams{"GeoIp", "GeoIP.dat"}).dump(),
              R"({"geo-type":"GeoIp","geo-name":"GeoIP.dat"})");
    // Unlike the parameters inside an Action, config is nested here as an object, not as text.
    SetupParams setup{parse(R"({"mode":"rule","mixed-port":7890})"),
                      {{"Proxy", "HK"}},
                      "https://www.gstatic.com/generate_204"};
    EXPECT_EQ(
        toJson(setup).dump(),
        R"({"config":{"mode":"rule","mixed-port":7890},"selected-map":{"Proxy":"HK"},"test-url":"https://www.gstatic.com/generate_204"})");
}

TEST(PackedSetupParams, KeepsOnlyTheCompressedBytes)
{
    // A configuration of a large profile: many proxies, mostly repeated keys.
    Json proxies = Json::array();
    // Names differ while ports cycle from 1080 to 1087, so the text is long but repetitive and
    // compresses well. Varied data could miss the size limit checked below.
    for (int i = 0; i < 5000; ++i)
        proxies.push_back({{"name", "Node " + std::to_string(i)},
                           {"type", "socks5"},
                           {"server", "127.0.0.1"},
                           {"port", 1080 + i % 8}});
    Json config = parse(R"({"mode":"rule","mixed-port":7890})");
    config["proxies"] = proxies;
    const SetupParams setup{config, {{"Proxy", "Node 7"}}, "https://example.com/generate_204"};
    const std::string text = toJson(setup).dump();

    const PackedSetupParams packed = PackedSetupParams::packText(text);
    // Packing ready-made text and packing the record must give equal results, and unpacking must
    // restore the record.
    EXPECT_EQ(packed.unpack(), setup);
    EXPECT_EQ(packed, PackedSetupParams::pack(setup));
    // Kept for a later rollback: it must not hold a buffer of the text's size.
    EXPECT_LT(packed.heldBytes(), static_cast<qsizetype>(text.size() / 4));
}

TEST(AppMessage, Reads)
{
    const auto message = fromJson<AppMessage>(parse(R"({"type":"delay","data":{"name":"a"}})"));
    EXPECT_EQ(message.type, AppMessageType::delay);
    EXPECT_EQ(message.data, parse(R"({"name":"a"})"));
    EXPECT_EQ(toJson(message).dump(), R"({"type":"delay","data":{"name":"a"}})");
    EXPECT_THROW(fromJson<AppMessage>(parse(R"({"type":"push","data":1})")), EnumArgumentError);
}

// The fraction is cut off, so 12.9 gives 12 and not 13. -1 is kept as a value of its own, while
// missing and null both give an empty optional, which is written as null. The url is required.
TEST(Delay, ValueIsTruncatedOrAbsent)
{
    struct Case {
        const char *json;
        std::optional<int> value;
    };
    const Case cases[] = {
        {R"({"name":"a","url":"u","value":12.9})", 12},
        {R"({"name":"a","url":"u","value":-1})", -1},
        {R"({"name":"a","url":"u"})", std::nullopt},
        {R"({"name":"a","url":"u","value":null})", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(fromJson<Delay>(parse(c.json)).value, c.value);
    }
    EXPECT_THROW(fromJson<Delay>(parse(R"({"name":"a"})")), JsonTypeError);
    EXPECT_EQ(toJson(Delay{"a", "u", std::nullopt}).dump(),
              R"({"name":"a","url":"u","value":null})");
}
