// How the stand-in core reads configuration documents (YAML or JSON) and parameter texts.
#include "config_document.h"
#include "json_text.h"
#include "tree_budget.h"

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
    std::string nestedItems; // "- - - ... 1": each dash a list inside the one before
    for (int i = 0; i < 100000; ++i)
        nestedItems += "- ";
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
        {"a:\n" + nestedItems + "1\n", "yaml: line 2: nesting deeper than 512 levels"},
        // The parser's work for each token grows with the brackets open around it.
        {"a: " + std::string(100000, '[') + std::string(100000, ']'),
         "yaml: line 1: brackets nested deeper than 32 levels"},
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

// Shapes of hostile profiles, each at a size that took the reader many times its bound here
// (or memory without bound) when it copied every anchored node uncounted, let aliases nest
// past the depth limit or found each key by going through a mapping's members: each is refused
// with the reason of the bound it reached (where it stands in the text, for those refused as
// soon as they pass it), or read whole within what its text may build.
TEST(CoreDocuments, HostileShapesEndWithinTheirBounds)
{
    const auto repeat = [](int count, const auto &piece) {
        std::string out;
        for (int i = 0; i < count; ++i)
            out += piece(i);
        return out;
    };
    const auto keys = [&](int count) {
        return repeat(count, [](int i) {
            return "  k" + std::to_string(i) + ": " + std::to_string(i) + "\n";
        });
    };
    const auto nestedAnchors = [&](int levels, const std::string &inside) {
        return "a: &a0\n" +
               repeat(levels - 1,
                      [](int i) {
                          return std::string(std::size_t(2 * i + 2), ' ') + "b: &a" +
                                 std::to_string(i + 1) + "\n";
                      }) +
               std::string(std::size_t(2 * levels), ' ') + "b: " + inside + "\n";
    };
    const auto items = [&](int levels) { // "- - ... ": each a list inside the one before
        return repeat(levels, [](int) { return std::string("- "); });
    };
    const auto brackets = [](int levels, const std::string &inside) {
        return std::string(static_cast<std::size_t>(levels), '[') + inside +
               std::string(static_cast<std::size_t>(levels), ']');
    };
    const struct {
        const char *shape;
        std::string text;
        const char *refusal;     // the start of the error, or null when the document reads
        std::size_t members = 0; // of the mapping "m" of a document that reads
        const char *firstKey = nullptr;
    } rows[] = {
        // No alias at all: every level keeps a copy of what it holds for aliases to come.
        {"anchors nested around a long text", nestedAnchors(300, std::string(512 << 10, 'x')),
         "yaml: document contains excessive aliasing"},
        // An alias copies its levels below the open ones.
        {"aliases nesting past the limit", "a: &a\n" + items(300) + "1\nb:\n" + items(300) + "*a\n",
         "yaml: line 4: nesting deeper than 512 levels"},
        // The parser's work for each value grows with the brackets open around it.
        {"values inside 500 brackets",
         "a: " + brackets(500, repeat(700000, [](int) { return "1,"; }) + "1"),
         "yaml: line 1: brackets nested deeper than 32 levels"},
        // The parser checks each tag directive against every one before it.
        {"tag directives",
         repeat(50000,
                [](int i) { return "%TAG !t" + std::to_string(i) + "! tag:example.test:\n"; }) +
             "---\na: 1\n",
         "yaml: line 65: more than 64 directives"},
        {"a mapping of many keys", "m:\n" + keys(15000), nullptr, 15000, "k0"},
        // Merged keys stand where "<<" stood; the mapping's own k7 wins.
        {"a mapping of many keys that merges another",
         "base: &base {k7: merged, extra: merged}\nm:\n  <<: *base\n" + keys(15000), nullptr, 15001,
         "extra"},
        // A text within the rate of tree per byte of text, but past the ceiling for any text.
        {"a long text anchored and aliased many times",
         "a: &a " + std::string(std::size_t(10) << 20, 'x') + "\nb: [" +
             repeat(28, [](int i) { return std::string(i ? ", " : "") + "*a"; }) + "]\n",
         "yaml: document contains excessive aliasing"},
        // Each empty list a node of 48 bytes: six million take 288 MB.
        {"a JSON profile of millions of empty lists",
         "{\"a\": [" + repeat(6000000, [](int) { return "[],"; }) + "[]]}",
         "json: document too large: its tree would take more than 256 MiB"},
        {"a JSON profile cut short",
         "{" + repeat(15000, [](int i) { return "\"k" + std::to_string(i) + "\": 1, "; }),
         "config is not valid JSON"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.shape);
        try {
            std::size_t built = 0;
            const Json document = pelmo::parseConfigDocument(row.text, &built);
            if (row.refusal) {
                ADD_FAILURE() << "read";
            } else {
                EXPECT_LE(built, pelmo::TreeBudget::limitFor(row.text.size()));
                const Json &m = document["m"];
                ASSERT_EQ(m.size(), row.members);
                EXPECT_EQ(m.begin().key(), row.firstKey);
                EXPECT_EQ(m["k7"], 7);
                EXPECT_EQ(m["k14999"], 14999);
            }
        } catch (const std::runtime_error &error) {
            if (!row.refusal)
                ADD_FAILURE() << error.what();
            else
                EXPECT_EQ(std::string(error.what()).rfind(row.refusal, 0), 0u) << error.what();
        }
    }
}

// A document's tree is estimated alike whether it is written as YAML or as JSON, so that the
// same profile is taken or refused alike in either form (they once differed threefold, and a
// profile of 200,000 proxies was taken as JSON and refused as YAML).
TEST(CoreDocuments, YamlAndJsonAreEstimatedAlike)
{
    const std::string yaml = R"(mixed-port: 7890
allow-lan: false
empty: {}
none: ~
proxies:
  - {name: "HK 01", type: ss, server: hk1.example.test, port: 443, udp: true, cipher: aes-128-gcm}
  - {name: "JP 01", type: vmess, server: jp1.example.test, port: 8443, alterId: 0, tls: false}
proxy-groups:
  - {name: Proxy, type: select, proxies: [HK 01, JP 01, DIRECT], hidden: false}
  - {name: Auto, type: url-test, proxies: [], url: "http://t.test/204", interval: 300}
rules:
  - DOMAIN-SUFFIX,example.test,Proxy
  - MATCH,Proxy
)";
    std::size_t fromYaml = 0;
    const Json document = pelmo::parseConfigDocument(yaml, &fromYaml);
    std::size_t fromJson = 0;
    EXPECT_EQ(pelmo::parseConfigDocument(document.dump(), &fromJson), document);
    EXPECT_GT(fromYaml, 0u);
    EXPECT_EQ(fromYaml, fromJson);
    std::size_t fromPrettyJson = 0;
    pelmo::parseConfigDocument(document.dump(2), &fromPrettyJson);
    EXPECT_EQ(fromPrettyJson, fromJson);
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
