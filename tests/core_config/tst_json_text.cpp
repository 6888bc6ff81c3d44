// The configuration's text for the script runner: the same text the tree's own writer gives,
// in chunks that never split differently from one configuration to an equal one.
#include "core_config/json_text.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace {

QByteArray joined(JsonTextChunks &text)
{
    // Chunks are joined in the order they are taken, so the result is the text regardless of where
    // it was split.
    QByteArray all;
    for (const QByteArray &chunk : text.take())
        all += chunk;
    return all;
}

} // namespace

class TestJsonText : public QObject {
    Q_OBJECT

private slots:
    void writesWhatTheTreeWrites_data()
    {
        QTest::addColumn<QByteArray>("tree"); // the tree as JSON, or a named case
        // The two long integers are the largest unsigned and smallest signed 64-bit values, and
        // -0.0 must keep its sign.
        QTest::newRow("scalars") << QByteArray("[null,true,false,0,-5,18446744073709551615,"
                                               "-9223372036854775808,1.5,1e300,-0.0,\"\",{},[]]");
        // Control characters below 0x20 come out escaped, while 0x7f, the slash and the non-ASCII
        // text stay as they are.
        QTest::newRow("escapes") << QByteArray(
            "{\"a\\u0001\\\"\\\\\\n\\t\\u001f\\u007f/\":\"é 節點 🇭🇰\"}");
        QTest::newRow("nested") << QByteArray(R"({"a":[{"b":{"c":[[],[{}]]}}],"d":{"e":null}})");
        QTest::newRow("invalid UTF-8") << QByteArray("invalid");
        QTest::newRow("not a number") << QByteArray("nan");
        QTest::newRow("across chunks") << QByteArray("long");
    }

    void writesWhatTheTreeWrites()
    {
        QFETCH(QByteArray, tree);
        Json value;
        // JSON text can hold neither invalid UTF-8 nor NaN, so these values are built directly
        // instead of parsed.
        if (tree == "invalid")
            value = {{"bad\xff", "x\xc3(\xed\xa0\x80y\xf0\x28\x8c\x28"}};
        else if (tree == "nan")
            value = {std::nan(""), std::numeric_limits<double>::infinity()};
        else if (tree == "long")
            value = {std::string(JsonTextChunks::kChunkSize * 2 + 7, 'x') + "\"",
                     std::string(JsonTextChunks::kChunkSize - 3, '\n')};
        else
            value = Json::parse(tree.toStdString());
        JsonTextChunks text;
        text.appendJson(value);
        // Compact, with non-ASCII left raw; `replace` puts U+FFFD for bad bytes, where the default
        // handler would throw.
        const QByteArray expected =
            QByteArray::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
        // The size is read before joined() takes the chunks.
        QCOMPARE(text.size(), expected.size());
        QCOMPARE(joined(text), expected);
    }

    void countsEveryValue()
    {
        JsonTextChunks text;
        // Containers count and keys do not: the root, a's list, 1, the inner object, null, "d" and
        // the empty list make 7.
        text.appendJson(Json::parse(R"({"a":[1,{"b":null}],"c":"d","e":[]})"));
        QCOMPARE(text.values(), 7);
    }
};

QTEST_GUILESS_MAIN(TestJsonText)
#include "tst_json_text.moc"
