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
&k anchored-key: &v anchored-value
key-as-value: *k
*v : value-as-key
1: numeric-key
)");
    const Json expected = Json::parse(R"({
        "proxies": [{"name": "Node 1", "type": "socks5", "server": "127.0.0.1", "port": 1080},
                    {"name": "Node 2", "type": "ss"}],
        "base": {"type": "select", "proxies": ["Node 1"]},
        "groups": [{"type": "select", "proxies": ["Node 1"]},
                   {"name": "G", "nested": [["deep"]], "none": {}}],
        "dup": 2, "anchored-key": "anchored-value", "key-as-value": "anchored-key",
        "anchored-value": "value-as-key", "1": "numeric-key"})");
    EXPECT_EQ(document.dump(), expected.dump());
}

// Merge keys as the widely shared profiles use them: shared group settings merged into each
// group, several at once, with the group's own keys winning wherever they stand.
TEST(CoreDocuments, YamlMergeKeys)
{
    const struct {
        const char *text;
        const char *expected;
    } cases[] = {
        {"pg: &pg {type: select, proxies: [a, b]}\ng: {name: Main, <<: *pg}\n",
         R"({"name": "Main", "type": "select", "proxies": ["a", "b"]})"},
        // Own keys win, before or after the merge key; merged keys stand where "<<" stood.
        {"pg: &pg {type: select, url: u1, interval: 300}\n"
         "g: {type: url-test, <<: *pg, name: Auto, interval: 60}\n",
         R"({"type": "url-test", "url": "u1", "name": "Auto", "interval": 60})"},
        // A list of mappings: the first one named wins.
        {"a: &a {x: 1, y: 1}\nb: &b {y: 2, z: 2}\ng:\n  <<: [*a, *b]\n  w: 0\n",
         R"({"x": 1, "y": 1, "z": 2, "w": 0})"},
        // A merged mapping that merges itself, and a mapping written in place.
        {"a: &a {x: 1}\nb: &b {<<: *a, y: 2}\ng: {<<: *b, <<: {z: 3}}\n",
         R"({"x": 1, "y": 2, "z": 3})"},
        // Block style, the anchor on the merged mapping of a list item.
        {"base: &base\n  type: select\n  hidden: true\ng:\n  - name: H\n    <<: *base\n"
         "  - &second {name: S, <<: *base, hidden: false}\n  - *second\n",
         R"([{"name": "H", "type": "select", "hidden": true},
             {"name": "S", "type": "select", "hidden": false},
             {"name": "S", "type": "select", "hidden": false}])"},
        // A quoted "<<" is a key like any other.
        {"a: &a {x: 1}\ng: {\"<<\": *a}\n", R"({"<<": {"x": 1}})"},
    };
    for (const auto &c : cases) {
        const Json document = pelmo::parseConfigDocument(c.text);
        const Json expected = Json::parse(c.expected);
        EXPECT_EQ(document["g"].dump(), expected.dump()) << c.text;
    }
}

TEST(CoreDocuments, RefusedDocumentsSayWhy)
{
    const struct {
        std::string text;
        const char *message;
    } cases[] = {
        {"a: [1, 2\nb: 3\n", "yaml: line 2: "},
        {"a: b: c\n", "yaml: line 1: mapping values are not allowed in this context"},
        {"a: *nowhere\n", "yaml: unknown anchor 'nowhere' referenced"},
        {"? [1, 2]\n: 3\n", "yaml: a mapping key must be a scalar"},
        {"a: &a 1\nb: {<<: *a}\n", "yaml: map merge requires map or sequence of maps"},
        {"a: &a {x: 1}\nb: {<<: [*a, 2]}\n", "yaml: map merge requires map or sequence of maps"},
        {"- a\n- b\n", "config is not a mapping"},
        // Nesting a printed tree could not follow without overflowing the stack.
        {"a: " + std::string(100000, '[') + std::string(100000, ']'),
         "yaml: line 1: nesting deeper than 512 levels"},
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

// A profile is outside input: aliases that name other aliases over and over, or a long text
// many times, are refused before they fill the memory; real profiles' repetitions still read.
TEST(CoreDocuments, AliasExpansionIsBounded)
{
    const auto list = [](const std::string &item, int count) {
        std::string out = "[";
        for (int i = 0; i < count; ++i)
            out += (i ? ", " : "") + item;
        return out + "]";
    };
    std::string laughs = "l0: &l0 " + list("lol", 10) + "\n";
    for (int level = 1; level < 9; ++level) {
        laughs += "l" + std::to_string(level) + ": &l" + std::to_string(level) + " " +
                  list("*l" + std::to_string(level - 1), 10) + "\n";
    }
    const std::string longText =
        "s: &s " + std::string(std::size_t(1) << 20, 'x') + "\nmany: " + list("*s", 200) + "\n";
    const std::string mergedLaughs = "m0: &m0 {a: " + list("lol", 100) + "}\n" + "m1: &m1 " +
                                     list("{<<: *m0}", 100) + "\n" + "m2: &m2 " + list("*m1", 100) +
                                     "\n" + "m3: " + list("*m2", 100) + "\n";
    for (const std::string &text : {laughs, longText, mergedLaughs}) {
        try {
            pelmo::parseConfigDocument(text);
            ADD_FAILURE() << "accepted: " << text.substr(0, 60);
        } catch (const std::runtime_error &error) {
            EXPECT_STREQ(error.what(), "yaml: document contains excessive aliasing");
        }
    }

    // A thousand names shared by a hundred groups.
    std::string names;
    for (int i = 0; i < 1000; ++i)
        names += (i ? ", " : "") + std::string("node-") + std::to_string(i);
    std::string groups = "all: &all [" + names + "]\nproxy-groups:\n";
    for (int i = 0; i < 100; ++i)
        groups += "  - {name: g" + std::to_string(i) + ", type: select, proxies: *all}\n";
    const Json document = pelmo::parseConfigDocument(groups);
    ASSERT_EQ(document["proxy-groups"].size(), 100u);
    EXPECT_EQ(document["proxy-groups"][99]["proxies"][999], "node-999");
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
