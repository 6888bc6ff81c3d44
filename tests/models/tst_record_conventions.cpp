/*
 * Checks how records are read from JSON, written back, compared and turned into text. Two small
 * records, each described by a field table, are read with fromJson or readKey and the result is
 * compared with exact values, dumps or exception types. Further cases cover the bounded list,
 * enumerations and maps read on their own, and the text writer and parsed document, which are held
 * against the JSON tree as the reference. Expected strings are compared whole, so a change of
 * field order, key or number format shows up here.
 */
#include "enum/enums.h"
#include "models/record/define.h"
#include "models/record/tree.h"
#include "models/record_codecs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// A small record written the way every record of the application is.
struct Sample {
    QString name;
    // The default differs from a plain int's zero, so a test can tell "default taken" from "value
    // reset".
    int count = 3;
    std::optional<QString> note;
    DnsMode mode = DnsMode::normal;
    std::vector<int> items;
    double ratio = 1.0;
    bool operator==(const Sample &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(Sample);

namespace {
// The order of the entries is the order of the written keys. The key may differ from the member:
// `mode` is read and written as "enhanced-mode", while toString() prints it as `mode`.
constexpr record::Field kSampleFields[] = {
    TAVRIX_FIELD(Sample, name, "name", rules::Required),
    TAVRIX_FIELD(Sample, count, "count"),
    TAVRIX_FIELD(Sample, note, "note"),
    TAVRIX_FIELD(Sample, mode, "enhanced-mode"),
    TAVRIX_FIELD(Sample, items, "items"),
    TAVRIX_FIELD(Sample, ratio, "ratio"),
};
constexpr record::Table kSampleTable{"Sample", kSampleFields};
} // namespace

TAVRIX_RECORD_DEFINE(Sample, kSampleTable)

// A record with one enumeration whose unknown texts stand for `always`.
struct Lenient {
    FindProcessMode mode = FindProcessMode::off;
    bool operator==(const Lenient &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(Lenient);

namespace {
constexpr record::Field kLenientFields[] = {
    TAVRIX_FIELD(Lenient, mode, "find-process-mode", rules::LenientEnum<FindProcessMode::always>),
};
constexpr record::Table kLenientTable{"Lenient", kLenientFields};
} // namespace

TAVRIX_RECORD_DEFINE(Lenient, kLenientTable)

namespace {
// The value under `key` of the JSON object `text`, read by its type's codec.
template <typename T> T readKey(const char *text, const char *key)
{
    // The tree is held in a local so that it outlives the JsonValue made from it, which is used up
    // within the return expression.
    const Json json = Json::parse(text);
    return record::readValue<T>(record::JsonValue(json).find(key));
}
} // namespace

TEST(RecordConventions, AbsentAndNullKeysTakeDefaults)
{
    // An explicit null counts as an absent key: count stays 3 instead of becoming 0 or failing the
    // read.
    const auto s = fromJson<Sample>(Json::parse(R"({"name":"a","count":null})"));
    EXPECT_EQ(s.count, 3);
    EXPECT_FALSE(s.note.has_value());
    EXPECT_EQ(s.mode, DnsMode::normal);
}

TEST(RecordConventions, WriterKeepsOrderAndNulls)
{
    const auto s =
        fromJson<Sample>(Json::parse(R"({"name":"a","enhanced-mode":"fake-ip","count":2.9})"));
    // A fraction is cut, not rounded: 2.9 gives 2.
    EXPECT_EQ(s.count, 2);
    EXPECT_EQ(s.mode, DnsMode::fakeIp);
    // The input has "enhanced-mode" before "count", yet the output follows the table. An empty
    // optional is written as null and an empty vector as [], so no key is left out.
    EXPECT_EQ(
        toJson(s).dump(),
        R"({"name":"a","count":2,"note":null,"enhanced-mode":"fake-ip","items":[],"ratio":1.0})");
}

TEST(RecordConventions, WrongKindsFailTheRead)
{
    EXPECT_THROW(fromJson<Sample>(Json::parse(R"({"name":1})")), JsonTypeError);
    // A boolean is not taken as the number 1.
    EXPECT_THROW(fromJson<Sample>(Json::parse(R"({"name":"a","count":true})")), JsonTypeError);
    // Here the failure comes from the missing `name`, which the table marks as required; `count`
    // itself is valid.
    EXPECT_THROW(fromJson<Sample>(Json::parse(R"({"count":1})")), JsonTypeError);
    // The value is a text, as it should be, but it is the member's name and not its JSON form
    // "fake-ip", hence the other exception type.
    EXPECT_THROW(fromJson<Sample>(Json::parse(R"({"name":"a","enhanced-mode":"fakeIp"})")),
                 EnumArgumentError);
    EXPECT_THROW(fromJson<Sample>(Json::parse("[]")), JsonTypeError);
}

TEST(RecordConventions, EqualityIsDeep)
{
    Sample a{.name = "x", .items = {1, 2}};
    Sample b{.name = "x", .items = {1, 2}};
    EXPECT_EQ(a, b);
    // The same elements in another order make the records unequal.
    b.items = {2, 1};
    EXPECT_NE(a, b);
    a.ratio = b.ratio = std::numeric_limits<double>::quiet_NaN();
    // With the items equal again, ratio is the one difference left: NaN does not equal NaN, so two
    // records that both hold it are unequal.
    b.items = a.items;
    EXPECT_NE(a, b);
}

TEST(RecordConventions, StringForm)
{
    Sample s{.name = "x", .items = {1, 2}};
    EXPECT_EQ(
        s.toString().toStdString(),
        "Sample(name: x, count: 3, note: null, mode: DnsMode.normal, items: [1, 2], ratio: 1)");
}

#include "models/fixed_list.h"

TEST(FixedList, KeepsNewestItems)
{
    FixedList<int> bounded(3);
    // With room for three, adding 4 pushes out 1, the oldest.
    for (int i : {1, 2, 3, 4})
        bounded.add(i);
    EXPECT_EQ(bounded.list(), (std::vector<int>{2, 3, 4}));

    // A limit of 0 means no limit, not an empty list.
    FixedList<int> unbounded(0);
    for (int i = 0; i < 100; ++i)
        unbounded.add(i);
    EXPECT_EQ(unbounded.size(), 100u);

    // The constructor trims as add() does: of ten items with a limit of 4, the last four stay, so
    // index 4 is one past the end.
    FixedList<int> fromItems(4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(fromItems.list(), (std::vector<int>{6, 7, 8, 9}));
    EXPECT_THROW(fromItems[4], std::out_of_range);
}

TEST(FixedList, CopyWithSharesItemsButIsANewList)
{
    FixedList<int> first(10, {1});
    // `auto` makes this a copy of the vector, so the later add() cannot reach it.
    const auto snapshot = first.list();
    FixedList<int> second = first.copyWith();
    // The item added through the second list is seen through the first, as both use the same
    // storage.
    second.add(2);
    EXPECT_EQ(first[1], 2);
    EXPECT_EQ(snapshot, (std::vector<int>{1}));
    // Both lists hold 1 and 2 here, so equality does not go by content; a plain copy, below, does
    // compare equal.
    EXPECT_NE(first, second);
    const FixedList<int> sameList = first;
    EXPECT_EQ(first, sameList);
}

TEST(RecordConventions, LenientEnumerationTakesItsStandInMember)
{
    const auto read = [](const char *text) { return fromJson<Lenient>(Json::parse(text)).mode; };
    EXPECT_EQ(read(R"({"find-process-mode":"off"})"), FindProcessMode::off);
    EXPECT_EQ(read(R"({"find-process-mode":"strict"})"), FindProcessMode::always);
    EXPECT_EQ(read(R"({})"), FindProcessMode::off);
    EXPECT_THROW(read(R"({"find-process-mode":1})"), JsonTypeError);
}

TEST(RecordConventions, ResultTypeIsWrittenAsItsInteger)
{
    EXPECT_EQ(readKey<ResultType>(R"({"code":-1})", "code"), ResultType::error);
    // A whole number written as a floating value is accepted: 0.0 reads as 0.
    EXPECT_EQ(readKey<ResultType>(R"({"code":0.0})", "code"), ResultType::success);
    EXPECT_EQ(record::toTree(ResultType::error).dump(), "-1");
    try {
        // The throw is expected inside this call. FAIL() is reached only if it returns, and the
        // message is then checked in full, including the order of the listed values.
        readKey<ResultType>(R"({"code":1})", "code");
        FAIL() << "expected an error";
    } catch (const EnumArgumentError &error) {
        EXPECT_STREQ(error.what(), "`1` is not one of the supported values: 0, -1");
    }
    EXPECT_THROW(readKey<ResultType>(R"({"code":"0"})", "code"), JsonTypeError);
    try {
        // Calls the rule directly with a field that has just its key, to get the text for an
        // absent value.
        rules::Required::missing<ResultType>(record::Field{"code"});
        FAIL() << "expected an error";
    } catch (const EnumArgumentError &error) {
        EXPECT_STREQ(error.what(), "A value must be provided. Supported values: 0, -1");
    }
}

TEST(RecordConventions, MapsReadAndWriteEntryByEntry)
{
    using Hosts = std::map<QString, QString>;
    const auto hosts =
        readKey<Hosts>(R"({"hosts":{"b.lan":"10.0.0.2","a.lan":"10.0.0.1"}})", "hosts");
    EXPECT_EQ(hosts, (Hosts{{"a.lan", "10.0.0.1"}, {"b.lan", "10.0.0.2"}}));
    // The input has b.lan first; std::map keeps its keys sorted, so a.lan is written first.
    EXPECT_EQ(record::toTree(hosts).dump(), R"({"a.lan":"10.0.0.1","b.lan":"10.0.0.2"})");
    EXPECT_THROW(readKey<Hosts>(R"({"hosts":{"a":1}})", "hosts"), JsonTypeError);
    // An empty array is not accepted as an empty map.
    EXPECT_THROW(readKey<Hosts>(R"({"hosts":[]})", "hosts"), JsonTypeError);
}

#include "models/clash_config.h"
#include "models/record/json_value.h"

// The text writer gives the very bytes of the tree's dump().
TEST(RecordToolkit, TextWriterWritesWhatTheTreeDumps)
{
    // Covers the null string, short escapes, control characters, a character outside the basic
    // plane and an unpaired surrogate, which has no UTF-8 form of its own and must come out as
    // toStdString() gives it.
    const QString texts[] = {QString(), QStringLiteral("plain"),
                             QStringLiteral("q\"b\\s/\b\f\n\r\t\x01\x1f\x7f"),
                             QStringLiteral("é 中 \U0001F600"), QString(QChar(0xD800)) + "x"};
    for (const QString &text : texts) {
        std::string written;
        record::JsonWriter writer(written);
        writer.string(text);
        EXPECT_EQ(written, Json(text.toStdString()).dump()) << text.toStdString();
    }
    std::string written;
    record::JsonWriter writer(written);
    writer.beginArray();
    for (double d : {1.0, 0.1, -0.0, 1e20, 123456.789, std::numeric_limits<double>::quiet_NaN()})
        writer.number(d);
    // The two ends of the integer ranges: the unsigned maximum does not fit a signed 64-bit value,
    // so it needs its own call.
    writer.integer(std::numeric_limits<std::int64_t>::min());
    writer.unsignedInteger(std::numeric_limits<std::uint64_t>::max());
    writer.beginObject();
    writer.key(QStringLiteral("k\"ey"));
    writer.beginArray();
    writer.endArray();
    writer.key(std::string_view("e"));
    writer.beginObject();
    writer.endObject();
    writer.endObject();
    writer.null();
    writer.boolean(false);
    writer.endArray();
    Json tree = Json::array();
    for (double d : {1.0, 0.1, -0.0, 1e20, 123456.789, std::numeric_limits<double>::quiet_NaN()})
        tree.push_back(d);
    tree.push_back(std::numeric_limits<std::int64_t>::min());
    tree.push_back(std::numeric_limits<std::uint64_t>::max());
    // The keys go in as the writer wrote them, `k"ey` before `e`. Sorted keys would put `e` first,
    // so the match needs Json to keep insertion order.
    Json object = Json::object();
    object["k\"ey"] = Json::array();
    object["e"] = Json::object();
    tree.push_back(object);
    tree.push_back(nullptr);
    tree.push_back(false);
    EXPECT_EQ(written, tree.dump());
}

// A record reads the same from a parsed document as from a tree: same values, same
// failures; a key given twice counts with its last value.
TEST(RecordToolkit, DocumentReadsLikeTheTree)
{
    // Turns a read into one text, either the record or the failure's message, so that both readers
    // must agree on the wording of errors too.
    const auto outcome = [](const auto &read) -> std::string {
        try {
            return read().toString().toStdString();
        } catch (const std::exception &error) {
            return std::string("failed: ") + error.what();
        }
    };
    for (const char *text :
         {R"({"mixed-port":7000,"mode":"global","rule":["a"],"hosts":{"b":"1","a":"2"}})",
          R"({"mixed-port":7000,"mixed-port":7001})", R"({"mixed-port":1e40,"port":-5.7})",
          R"({"mixed-port":true})", R"({"mode":"Global"})", R"({"find-process-mode":3})",
          R"({"dns":{"enable":"no"},"tun":[]})", R"({"hosts":{"a":"1","a":"2"}})",
          R"({"secret":"s","global-ua":null})", R"([1])", R"("text")"}) {
        SCOPED_TRACE(text);
        record::JsonDocument document;
        const auto root = document.parse(text);
        EXPECT_EQ(outcome([&] { return record::readRecordValue<ClashConfig>(root); }),
                  outcome([&] { return fromJson<ClashConfig>(Json::parse(text)); }));
    }
    // The comparison above would also pass if both readers took the first of two equal keys, so
    // the value itself is checked here.
    record::JsonDocument document;
    EXPECT_EQ(record::readRecordValue<ClashConfig>(
                  document.parse(R"({"mixed-port":7000,"mixed-port":7001})"))
                  .mixedPort,
              7001);
}
