// User scripts run in tavrix-script-runner: what a script cannot do to the application
// however it is written, and how the runner's answer is read back.
#include "core_config/script_evaluator.h"
#include "support/run_task.h"
#include "support/thread_cpu_time.h"

#include <QTest>
#include <QTimer>

#include <nlohmann/json.hpp>
#include <sys/resource.h>

using namespace std::chrono_literals;

namespace {

ScriptEvaluator::Settings runner(qint64 memoryLimit = ScriptEvaluator::kDefaultMemoryLimit)
{
    return {qEnvironmentVariable("TAVRIX_BIN_DIR") + QStringLiteral("/tavrix-script-runner"),
            memoryLimit};
}

Json evaluate(const QString &script, Json config, std::chrono::milliseconds limit = 5s,
              ScriptEvaluator::Settings settings = runner())
{
    return runTask(ScriptEvaluator::evaluate(std::move(settings), script, std::move(config), limit),
                   limit + 10s);
}

// The largest resident size of any runner this test has waited for, in bytes.
qint64 largestChildResident()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

} // namespace

class TestScriptEvaluator : public QObject {
    Q_OBJECT

private slots:
    void returnsWhatMainReturned()
    {
        const Json config = {{"mode", "rule"}, {"rules", {"MATCH,DIRECT"}}, {"name", "节点"}};
        const Json changed =
            evaluate(QStringLiteral("function main(c) { c.rules.unshift('DOMAIN,a.test,DIRECT'); "
                                    "c.mode = 'global'; return c; }"),
                     config);
        QCOMPARE(changed.dump(), Json({{"mode", "global"},
                                       {"rules", {"DOMAIN,a.test,DIRECT", "MATCH,DIRECT"}},
                                       {"name", "节点"}})
                                     .dump());
        QCOMPARE(evaluate(QStringLiteral("function main(c) { c.x = 1; }"), config).dump(),
                 config.dump());
    }

    // Each way a script can hang or swell: stopped within its limit with a message saying
    // why, while the interface thread goes on answering.
    void hangingScriptsAreStopped_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("limitMs");
        QTest::addColumn<int>("memoryMiB");
        QTest::addColumn<QString>("expected");
        // The rows that swell come first: the resident size checked after each row is the
        // largest of any runner so far. Their time limit is long enough for a script without
        // a memory cap to pass its allowance many times over before the time is up.
        QTest::newRow("typed arrays without end")
            << QStringLiteral("function main(c) { const kept = [];\n"
                              "  for (;;) kept.push(new Float64Array(1 << 20).fill(1)); }")
            << 4000 << 64 << QStringLiteral("needed more than the 64 MiB of memory");
        QTest::newRow("objects without end")
            << QStringLiteral("function main(c) { const kept = [];\n"
                              "  for (;;) kept.push({x: Math.random(), y: [1, 2, 3]}); }")
            << 4000 << 64 << QStringLiteral("needed more than the 64 MiB of memory");
        QTest::newRow("endless loop") << QStringLiteral("function main(c) { for (;;) {} }") << 1500
                                      << 256 << QStringLiteral("did not finish within 1.5 s");
        QTest::newRow("Atomics.wait on shared WebAssembly memory")
            << QStringLiteral("function main(c) {\n"
                              "  const memory = new WebAssembly.Memory({initial: 1, maximum: 1, "
                              "shared: true});\n"
                              "  Atomics.wait(new Int32Array(memory.buffer), 0, 0);\n"
                              "  return c;\n}")
            << 1500 << 256 << QStringLiteral("did not finish within 1.5 s");
        // One call into the engine's own sort that takes longer than the whole limit.
        QTest::newRow("busy native built-in")
            << QStringLiteral("function main(c) {\n"
                              "  new Array(5e6).fill(0).map((x, i) => i).sort();\n"
                              "  return c;\n}")
            << 800 << 1024 << QStringLiteral("did not finish within 0.8 s");
    }

    void hangingScriptsAreStopped()
    {
        QFETCH(QString, script);
        QFETCH(int, limitMs);
        QFETCH(int, memoryMiB);
        QFETCH(QString, expected);
        const qint64 memoryLimit = qint64(memoryMiB) << 20;
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticker.start(10);
        try {
            evaluate(script, Json{{"mode", "rule"}}, std::chrono::milliseconds(limitMs),
                     runner(memoryLimit));
            QFAIL("the script was not stopped");
        } catch (const ScriptEvaluator::Error &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(expected), error.what());
        }
        // The evaluation waited in the event loop: a blocking wait would have let no tick in.
        QVERIFY2(ticks >= 2, qPrintable(QStringLiteral("%1 ticks").arg(ticks)));
        // The engine's own start takes a few tens of megabytes besides the allowance.
        QVERIFY2(largestChildResident() < memoryLimit + (qint64(128) << 20),
                 qPrintable(QString::number(largestChildResident() >> 20)));
    }

    // A result with a list as long as real rule lists get is put together away from the
    // interface thread: that thread spends less of its own CPU time on the whole evaluation
    // than reading the same answer costs it. (CPU time of the thread, not the clock: a busy
    // machine stretches neither side.)
    void longListResultLeavesTheInterfaceAnswering()
    {
        constexpr std::size_t kElements = 300'000;
        const auto before = threadCpuTime();
        const Json result = evaluate(
            QStringLiteral("function main(c) { c.rules = new Array(%1).fill(0); return c; }")
                .arg(kElements),
            Json{{"mode", "rule"}}, 30s);
        const auto evaluationCost = threadCpuTime() - before;
        QCOMPARE(result["rules"].size(), kElements);

        const std::string answer = result.dump();
        const auto parseStart = threadCpuTime();
        const Json readHere = Json::parse(answer);
        const auto readingCost = threadCpuTime() - parseStart;
        QCOMPARE(readHere["rules"].size(), kElements);
        QVERIFY2(evaluationCost < readingCost,
                 qPrintable(QStringLiteral("%1 µs on the interface thread, reading takes %2 µs")
                                .arg(evaluationCost.count())
                                .arg(readingCost.count())));
    }

    // A result is bounded where it is made: its values, counted as they are written (a value
    // reached twice counts twice), and its size as text. Small bounds here; a configuration
    // handed in past a quarter of them raises them to four times its own.
    void resultPastItsBoundsIsRefused_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("handedValues"); // entries of a list in the configuration
        QTest::addColumn<QString>("expected"); // the error's start, or empty for a result
        const QString values = QStringLiteral("holds more than %1 values");
        const QString bytes = QStringLiteral("larger than the 65536 bytes allowed");
        QTest::newRow("one list shared many times")
            << QStringLiteral("function main(c) {\n"
                              "  let list = ['x'];\n"
                              "  for (let i = 0; i < 13; i++) list = [list, list];\n"
                              "  c.rules = list;\n"
                              "  return c;\n}")
            << 0 << values.arg(5000);
        QTest::newRow("one object shared under two keys")
            << QStringLiteral("function main(c) {\n"
                              "  let o = {};\n"
                              "  for (let i = 0; i < 13; i++) o = {a: o, b: o};\n"
                              "  c.dns = o;\n"
                              "  return c;\n}")
            << 0 << values.arg(5000);
        QTest::newRow("toJSON hands out the shared list")
            << QStringLiteral("function main(c) {\n"
                              "  let list = [1];\n"
                              "  for (let i = 0; i < 13; i++) list = [list, list];\n"
                              "  c.toJSON = () => ({rules: list});\n"
                              "  return c;\n}")
            << 0 << values.arg(5000);
        QTest::newRow("a getter, with JSON.stringify replaced")
            << QStringLiteral("function main(c) {\n"
                              "  Object.defineProperty(c, 'rules', {enumerable: true,\n"
                              "    get() { return new Array(6000).fill('r'); }});\n"
                              "  JSON.stringify = () => '{}';\n"
                              "  return c;\n}")
            << 0 << values.arg(5000);
        QTest::newRow("one long text")
            << QStringLiteral("function main(c) { c.note = 'x'.repeat(70000); return c; }") << 0
            << bytes;
        QTest::newRow("a long list of texts")
            << QStringLiteral("function main(c) {\n"
                              "  c.rules = new Array(3000).fill('abcdefghijklmnopqrstuvwxyz');\n"
                              "  return c;\n}")
            << 0 << bytes;
        // The result, its two members and the list's entries.
        QTest::newRow("at the bound")
            << QStringLiteral("function main(c) { c.rules = new Array(4997).fill(0); return c; }")
            << 0 << QString();
        QTest::newRow("one past the bound")
            << QStringLiteral("function main(c) { c.rules = new Array(4998).fill(0); return c; }")
            << 0 << values.arg(5000);
        // 2,003 values handed in allow 8,012.
        QTest::newRow("a large configuration raises the bound")
            << QStringLiteral("function main(c) { c.more = c.list.concat(c.list, c.list); "
                              "return c; }")
            << 2000 << QString();
        QTest::newRow("and bounds it still")
            << QStringLiteral("function main(c) { c.more = c.list.concat(c.list, c.list, c.list); "
                              "return c; }")
            << 2000 << values.arg(8012);
    }

    void resultPastItsBoundsIsRefused()
    {
        QFETCH(QString, script);
        QFETCH(int, handedValues);
        QFETCH(QString, expected);
        ScriptEvaluator::Settings settings = runner();
        settings.resultValues = 5000;
        settings.resultBytes = 65536;
        Json config{{"mode", "rule"}};
        if (handedValues > 0)
            config["list"] = Json(std::vector<int>(std::size_t(handedValues), 7));
        try {
            const Json result = evaluate(script, config, 5s, settings);
            QVERIFY2(expected.isEmpty(), qPrintable(QString::fromStdString(result.dump())));
            QCOMPARE(result.value("mode", std::string()), std::string("rule"));
            // A long list comes whole and in order, in however many parts it was written.
            if (result.contains("rules"))
                QCOMPARE(result["rules"], Json(std::vector<int>(4997, 0)));
            if (result.contains("more")) {
                QCOMPARE(result["more"].size(), std::size_t(6000));
                QCOMPARE(result["more"].back(), Json(7));
            }
        } catch (const ScriptEvaluator::Error &error) {
            const QString text = QString::fromUtf8(error.what());
            QVERIFY2(!expected.isEmpty() && text.startsWith(QStringLiteral("ERROR: ")) &&
                         text.contains(expected),
                     error.what());
            QVERIFY(text.contains(QStringLiteral("the configuration was not changed")));
        }
    }

    void readsTheRunnersAnswer_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("expected"); // the result's JSON, or the error's start
        QTest::newRow("object") << QByteArray(R"({"result":{"a":2}})")
                                << QStringLiteral(R"({"a":2})");
        QTest::newRow("null keeps the configuration")
            << QByteArray(R"({"result":null})") << QStringLiteral(R"({"a":1})");
        QTest::newRow("error") << QByteArray(R"({"error":"ERROR: boom \n  at main@"})")
                               << QStringLiteral("ERROR: boom \n  at main@");
        QTest::newRow("list") << QByteArray(R"({"result":[1]})")
                              << QStringLiteral("ERROR: main must return the configuration object");
        QTest::newRow("error no text")
            << QByteArray(R"({"error":1})")
            << QStringLiteral("ERROR: the script's result could not be read");
        QTest::newRow("cut short")
            << QByteArray(R"({"result":{"a":)")
            << QStringLiteral("ERROR: the script's result could not be read");
        QTest::newRow("nothing") << QByteArray()
                                 << QStringLiteral("ERROR: the script's result could not be read");
        QTest::newRow("neither") << QByteArray(R"({"other":1})")
                                 << QStringLiteral("ERROR: the script's result could not be read");
        QTest::newRow("too deep") << QByteArray(R"({"result":)") + QByteArray(100000, '[')
                                  << QStringLiteral("ERROR: the script's result could not be read");
        // The result member by member, then the line that ends it.
        QTest::newRow("members") << QByteArray("+{\"b\":[1]}\n+{\"a\":{\"c\":null}}\n"
                                               "{\"result\":{}}\n")
                                 << QStringLiteral(R"({"b":[1],"a":{"c":null}})");
        QTest::newRow("a key again keeps its place and takes the last value")
            << QByteArray("+{\"a\":1}\n+{\"b\":2}\n+{\"a\":3}\n{\"result\":{\"b\":4}}")
            << QStringLiteral(R"({"a":3,"b":4})");
        QTest::newRow("members then null")
            << QByteArray("+{\"b\":2}\n{\"result\":null}\n") << QStringLiteral(R"({"a":1})");
        QTest::newRow("members then an error")
            << QByteArray("+{\"b\":2}\n{\"error\":\"ERROR: too many\"}\n")
            << QStringLiteral("ERROR: too many");
        QTest::newRow("members cut short")
            << QByteArray("+{\"b\":2}\n+{\"c\":")
            << QStringLiteral("ERROR: the script's result could not be read");
        QTest::newRow("a member that is no object")
            << QByteArray("+[1]\n{\"result\":{}}\n")
            << QStringLiteral("ERROR: the script's result could not be read");
        // A long array's further elements, each line added to the member before.
        QTest::newRow("further elements")
            << QByteArray("+{\"b\":[1]}\n&[2,{\"c\":3}]\n&[4]\n+{\"d\":0}\n{\"result\":{}}\n")
            << QStringLiteral(R"({"b":[1,2,{"c":3},4],"d":0})");
        QTest::newRow("further elements of a key given again")
            << QByteArray("+{\"b\":[1]}\n+{\"d\":0}\n+{\"b\":[5]}\n&[6]\n{\"result\":{}}\n")
            << QStringLiteral(R"({"b":[5,6],"d":0})");
        QTest::newRow("elements before any member")
            << QByteArray("&[1]\n{\"result\":{}}\n")
            << QStringLiteral("ERROR: the script's result could not be read");
        QTest::newRow("elements after a member that is no array")
            << QByteArray("+{\"b\":1}\n&[1]\n{\"result\":{}}\n")
            << QStringLiteral("ERROR: the script's result could not be read");
        QTest::newRow("elements that are no array")
            << QByteArray("+{\"b\":[1]}\n&{\"c\":1}\n{\"result\":{}}\n")
            << QStringLiteral("ERROR: the script's result could not be read");
        QTest::newRow("an end before the end")
            << QByteArray("{\"result\":{}}\n+{\"b\":2}\n{\"result\":{}}\n")
            << QStringLiteral("ERROR: the script's result could not be read");
    }

    void readsTheRunnersAnswer()
    {
        QFETCH(QByteArray, output);
        QFETCH(QString, expected);
        try {
            const Json result = ScriptEvaluator::readResult(
                std::string_view(output.constData(), static_cast<std::size_t>(output.size())),
                Json{{"a", 1}});
            QCOMPARE(QString::fromStdString(result.dump()), expected);
        } catch (const ScriptEvaluator::Error &error) {
            QVERIFY2(QString::fromUtf8(error.what()).startsWith(expected), error.what());
        }
    }

    // The runner started ahead is given the last configuration to read while it waits: a
    // script handed the same configuration runs on a pristine copy of it (the last script's
    // changes are gone), and one handed another configuration sees that one.
    void runnerStartedAheadRunsOnTheConfigurationHandedIn()
    {
        ScriptEvaluator evaluator(runner());
        const auto run = [&evaluator](const char *script, const Json &config) {
            Json result = runTask(evaluator.run(QString::fromUtf8(script), config, 5s), 15s);
            // The next runner is started once the event loop runs, as between two applies.
            QTest::qWait(50);
            return result;
        };
        const Json config = {{"mode", "rule"}, {"rules", {"MATCH,DIRECT"}}};
        const char *const look = "function main(c) { c.seen = [c.mode, c.rules.length, typeof "
                                 "c.left]; return c; }";
        QCOMPARE(run("function main(c) { c.left = 1; c.rules.push('x'); c.mode = 'global'; "
                     "return c; }",
                     config)
                     .dump(),
                 Json({{"mode", "global"}, {"rules", {"MATCH,DIRECT", "x"}}, {"left", 1}}).dump());
        QCOMPARE(run(look, config)["seen"].dump(), Json({"rule", 1, "undefined"}).dump());
        const Json other = {{"mode", "direct"}, {"rules", Json::array()}};
        QCOMPARE(run(look, other)["seen"].dump(), Json({"direct", 0, "undefined"}).dump());
        QCOMPARE(run("function main(c) {}", other).dump(), other.dump());
        QCOMPARE(run(look, config)["seen"].dump(), Json({"rule", 1, "undefined"}).dump());
    }

    void missingRunnerFailsTheScript()
    {
        ScriptEvaluator::Settings settings = runner();
        settings.runnerPath += QStringLiteral("-missing");
        try {
            evaluate(QStringLiteral("function main(c) { return c; }"), Json::object(), 2s,
                     settings);
            QFAIL("no failure");
        } catch (const ScriptEvaluator::Error &error) {
            QVERIFY2(
                QString::fromUtf8(error.what())
                    .startsWith(QStringLiteral("ERROR: the script engine could not be started")),
                error.what());
        }
    }
};

QTEST_GUILESS_MAIN(TestScriptEvaluator)
#include "tst_script_evaluator.moc"
