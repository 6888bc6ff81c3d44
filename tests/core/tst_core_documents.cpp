// How the stand-in core reads configuration documents (YAML or JSON) and parameter texts.
#include "config_document.h"
#include "json_text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

using pelmo::Json;

TEST(CoreDocuments, YamlScalarsKeepTheirKinds)
{
    const Json document = pelmo::parseConfigDocument(R"(quoted: '12'
double-quoted: "true"
tagged: !!str 12
number: 12
negative: -7
plus: +5
decimal: 1.5
exponent: 1e3
hex: 0x10
word: socks5
address: 127.0.0.1
empty:
tilde: ~
yes-word: true
block: |
  line1
  line2
)");
    const Json expected = Json::parse(R"({"quoted": "12", "double-quoted": "true",
        "tagged": "12", "number": 12, "negative": -7, "plus": 5, "decimal": 1.5,
        "exponent": 1000.0, "hex": "0x10", "word": "socks5", "address": "127.0.0.1",
        "empty": null, "tilde": null, "yes-word": true, "block": "line1\nline2\n"})");
    EXPECT_EQ(document, expected);
    EXPECT_EQ(document.dump(), expected.dump()); // the order of the keys, too
}

TEST(CoreDocuments, YamlStructures)
{
    const Json document = pelmo::parseConfigDocument(R"(proxies:
  - {name: "Node 1", type: socks5, server: 127.0.0.1, port: 1080}
  - name: Node 2
    type: ss
base: &base {type: select, proxies: [Node 1]}
groups: [*base, {name: G, nested: [[deep]], none: {}}]
dup: 1
dup: 2
)");
    const Json expected = Json::parse(R"({
        "proxies": [{"name": "Node 1", "type": "socks5", "server": "127.0.0.1", "port": 1080},
                    {"name": "Node 2", "type": "ss"}],
        "base": {"type": "select", "proxies": ["Node 1"]},
        "groups": [{"type": "select", "proxies": ["Node 1"]},
                   {"name": "G", "nested": [["deep"]], "none": {}}],
        "dup": 2})");
    EXPECT_EQ(document.dump(), expected.dump());
}

TEST(CoreDocuments, RefusedDocumentsSayWhy)
{
    const struct {
        const char *text;
        const char *message;
    } cases[] = {
        {"a: [1, 2\nb: 3\n", "yaml: line 2: "},
        {"a: b: c\n", "yaml: line 1: mapping values are not allowed in this context"},
        {"a: *nowhere\n", "yaml: unknown anchor 'nowhere' referenced"},
        {"? [1, 2]\n: 3\n", "yaml: a mapping key must be a scalar"},
        {"- a\n- b\n", "config is not a mapping"},
        {"", "config is not a mapping"},
        {"{\"a\": ", "config is not valid JSON"},
    };
    for (const auto &c : cases) {
        try {
            pelmo::parseConfigDocument(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error &error) {
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u)
                << c.text << " -> " << error.what();
        }
    }
}

// Parameter texts read as nlohmann would read them.
TEST(CoreDocuments, JsonTextsReadAsTheTreeParserDoes)
{
    for (const char *text : {
             R"({"b": 1, "a": [1, -2, 3.5, true, null, "x"], "b": {"c": "é"}})",
             R"({"big": 123456789012345678901234567890, "neg": -9223372036854775808})",
             R"({"u": 18446744073709551615, "nested": [[[{}]]], "empty": ""})",
             R"([1, 2, 3])",
             R"("text")",
         }) {
        const Json expected = Json::parse(text);
        const Json read = pelmo::parseJsonText(text);
        EXPECT_EQ(read.dump(), expected.dump()) << text;
        EXPECT_EQ(read.type(), expected.type()) << text;
    }
    EXPECT_EQ(pelmo::parseJsonText(R"({"a": 1, "b": [2, 1]})")["a"].type(),
              Json::value_t::number_unsigned);
    for (const char *text : {"{", "{\"a\": }", "\xff", ""})
        EXPECT_TRUE(pelmo::parseJsonText(text).is_discarded()) << text;
}
