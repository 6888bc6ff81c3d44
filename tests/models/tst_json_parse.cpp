#include "models/json_parse.h"
#include "support/thread_cpu_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

// The fast parser must give exactly the tree that Json::parse gives.
TEST(JsonParse, SameTreeAsTheReferenceParser)
{
    const char *texts[] = {
        R"({"b":1,"a":[true,false,null],"c":{"z":"x","y":-2}})",
        R"({"a":1,"b":2,"a":3})",
        R"([0,-0,5,-5,18446744073709551615,9223372036854775808,-9223372036854775808,1.5,-2.5e3,1e308])",
        R"([123456789012345678901234567890])",
        R"(["\u00e9\ud83d\ude00","tab\tquote\"slash\\\/","标题"])",
        R"(  {"nested":[[[{"deep":[]}]]],"empty":{}}  )",
        "\xEF\xBB\xBF{\"bom\":true}",
        R"("just text")",
        R"(42)",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        const Json expected = Json::parse(text);
        const Json parsed = parseJson(text);
        EXPECT_EQ(parsed, expected);
        EXPECT_EQ(parsed.dump(), expected.dump());
        EXPECT_EQ(parsed.type(), expected.type());
    }
}

// Both ways a text is read: the fast parser, and the tree reader for what the fast parser
// refuses (here a whole number too large for 64 bits).
TEST(JsonParse, KeyGivenTwiceKeepsFirstPlaceAndLastValue)
{
    std::string many = "{";
    for (int i = 0; i < 40; ++i)
        many += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    for (const std::string &last : {std::string("\"last\""), std::string("1e30"),
                                    std::string("123456789012345678901234567890")}) {
        SCOPED_TRACE(last);
        const std::string text = many + "\"k3\":" + last + "}";
        const Json parsed = parseJson(text);
        EXPECT_EQ(parsed.dump(), Json::parse(text).dump());
        EXPECT_EQ(parsed.size(), 40u);
        EXPECT_EQ(parsed["k3"], Json::parse(last));
        EXPECT_EQ(parsed.begin().key(), "k0");
    }
}

// A panel reply cut short, or one with a number the fast parser refuses, goes to the tree
// reader. Finding each key by going through the ones before it, it took about 14 s here for
// 15,000 keys (and minutes in the application for replies of 100,000).
TEST(JsonParse, RefusedTextIsReadInLinearTime)
{
    std::string keys = "{";
    for (int i = 0; i < 15000; ++i)
        keys += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    const std::string whole = keys + "\"k7\":123456789012345678901234567890}";
    for (const std::string &text : {keys, whole}) {
        const auto started = threadCpuTime();
        try {
            const Json parsed = parseJson(text);
            EXPECT_EQ(text, whole);
            ASSERT_EQ(parsed.size(), 15000u);
            EXPECT_EQ(parsed.begin().key(), "k0");
            EXPECT_TRUE(parsed["k7"].is_number_float());
            EXPECT_EQ(parsed["k14999"], 14999);
        } catch (const Json::parse_error &) {
            EXPECT_EQ(text, keys);
        }
        EXPECT_LT(threadCpuTime() - started, std::chrono::seconds(3));
    }
}

TEST(JsonParse, NumbersKeepTheirKinds)
{
    const Json parsed = parseJson(R"([5,-5,2.0])");
    EXPECT_TRUE(parsed[0].is_number_unsigned());
    EXPECT_TRUE(parsed[1].is_number_integer() && !parsed[1].is_number_unsigned());
    EXPECT_TRUE(parsed[2].is_number_float());
}

TEST(JsonParse, BadTextFailsLikeTheReferenceParser)
{
    // A number past a double's range is refused as text that does not parse.
    for (const char *text :
         {"", "{", R"({"a":})", "[1,]", "{\"a\":\"\xff\"}", "[1] x", "nul", "[1e400]"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(parseJson(text), Json::parse_error);
    }
}

// One parser reused for a stream of texts: big or small, good or bad, each parses alone; a
// text just under the kept size grows the kept buffers, a longer one after it gets its own.
TEST(JsonParse, OneParserForManyTexts)
{
    const auto list = [](std::size_t atLeast) {
        std::string text = "[";
        for (int i = 0; text.size() < atLeast; ++i)
            text += R"({"name":"proxy )" + std::to_string(i) + R"(","port":443},)";
        return text + "null]";
    };
    const std::string underKept = list(JsonParser::kRetainedCapacity - 100);
    const std::string big = list(1 << 20);
    ASSERT_LE(underKept.size(), JsonParser::kRetainedCapacity);
    JsonParser parser;
    const std::string texts[] = {
        R"({"a":[1,2,{"b":"c"}]})", underKept, big, "7", list(JsonParser::kRetainedCapacity + 1),
        R"({"method":"x"})"};
    for (const auto &text : texts)
        EXPECT_EQ(parser.parse(text), Json::parse(text));
    EXPECT_THROW(parser.parse(R"({"a":)"), Json::parse_error);
    EXPECT_EQ(parser.parse(R"({"after":"an error"})"), Json::parse(R"({"after":"an error"})"));
}

// Deep nesting is refused before a tree exists (a 9,000-level tree overflows the stack when
// copied); brackets inside strings do not count, and the limit itself is accepted.
TEST(JsonParse, DeepNestingIsRefusedUpFront)
{
    auto nested = [](int levels, const std::string &open, const std::string &close) {
        std::string text;
        for (int i = 0; i < levels; ++i)
            text += open;
        text += "1";
        for (int i = 0; i < levels; ++i)
            text += close;
        return text;
    };
    struct Row {
        std::string text;
        bool refused;
    };
    const Row rows[] = {
        {nested(9000, "[", "]"), true},
        {nested(9000, "{\"a\":", "}"), true},
        {nested(9000, "[{\"a\":", "}]"), true},
        {nested(9000, "[", ""), true}, // unterminated as well
        {nested(kMaxJsonDepth + 1, "[", "]"), true},
        {nested(kMaxJsonDepth, "[", "]"), false},
        {"[\"" + std::string(9000, '[') + "\\\"\"]", false},
    };
    JsonParser reused;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text.substr(0, 40));
        if (row.refused) {
            EXPECT_THROW(parseJson(row.text), Json::parse_error);
            EXPECT_THROW(reused.parse(row.text), Json::parse_error);
        } else {
            EXPECT_EQ(parseJson(row.text), Json::parse(row.text));
            EXPECT_EQ(reused.parse(row.text), Json::parse(row.text));
        }
    }
}
