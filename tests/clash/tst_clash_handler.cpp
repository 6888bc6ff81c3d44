// The request matcher and the pushed-message hub, against a scripted core.
#include "clash/clash_message.h"
#include "clash_fixtures.h"
#include "common/async/detached_task.h"
#include "fake_transport.h"
#include "log_capture.h"
#include "support/run_task.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>

using namespace std::chrono_literals;

namespace {
// Every limit at 1/100: 30 s becomes 300 ms; the clean-up follows 200 ms after a limit.
Timings fastTimings()
{
    Timings timings = Timings{}.scaled(0.01);
    // Set after the scaling, so that it is exactly 200 ms and not a hundredth of that.
    timings.requestCleanup = std::chrono::milliseconds(200);
    return timings;
}

// The same limits, with an entry kept past the test's own waits after its limit: that it is
// still there does not depend on how soon the test looks.
Timings fastTimingsKeepingEntries()
{
    Timings timings = fastTimings();
    timings.requestCleanup = std::chrono::minutes(10);
    return timings;
}

// Writes each callback as one short text, such as "delay:Tokyo=12", so a test can compare kinds,
// contents and order in a single list.
struct RecordingListener : AppMessageListener {
    QStringList events;
    void onLog(const Log &log) override { events << QStringLiteral("log:") + log.payload; }
    void onDelay(const Delay &delay) override
    {
        // A delay without a value is recorded as 0.
        events << QStringLiteral("delay:%1=%2").arg(delay.name).arg(delay.value.value_or(0));
    }
    void onRequest(const TrackerInfo &request) override
    {
        events << QStringLiteral("request:") + request.id;
    }
    void onLoaded(const QString &name) override { events << QStringLiteral("loaded:") + name; }
    void onLimit(const CoreLimit &limit) override
    {
        events << QStringLiteral("limit:%1/%2")
                      .arg(limit.groups.join(QLatin1Char(',')))
                      .arg(limit.groupCount);
    }
};

// Builds the line of a pushed message. The outer method is "message", and the real type and its
// data sit one level deeper. There is no id, since no request waits for it.
Json message(const char *type, const Json &data)
{
    return {{"method", "message"}, {"data", {{"type", type}, {"data", data}}}};
}
} // namespace

// Drives the handler through FakeTransport, which records each request and feeds replies back as
// if the core had sent them. Requests that have to overlap are started with startDetached();
// single ones run to their end in runTask(). The tests cover matching by id, time limits, the
// order in which callers resume, and pushed messages.
class TestClashHandler : public QObject {
    Q_OBJECT
private slots:
    void idsNameTheActionAndAreUnique()
    {
        FakeTransport core;
        core.respond = [](FakeTransport &self, const Json &action) {
            // Answering inside the send works: the entry exists before the line goes out.
            self.replyTo(action, true);
        };
        QVERIFY(runTask(core.isInit()));
        QVERIFY(runTask(core.isInit()));
        QCOMPARE(core.sent.size(), 2);
        // An id is the action's name, "#", at least 16 digits and eight lower-case letters. Two
        // requests for the same action must still differ.
        const QRegularExpression format(QStringLiteral("^getIsInit#\\d{16,}[a-z]{8}$"));
        const auto first = QString::fromStdString(core.sent[0]["id"].get<std::string>());
        const auto second = QString::fromStdString(core.sent[1]["id"].get<std::string>());
        QVERIFY2(format.match(first).hasMatch(), qPrintable(first));
        QVERIFY(first != second);
        // An action without parameters sends null as its data.
        QCOMPARE(core.sent[0]["data"], Json(nullptr));
    }

    void parameterRecordsTravelAsJsonText()
    {
        FakeTransport core;
        // The core is a parameter and not a capture. A coroutine keeps its parameters in its own
        // frame, while captures belong to the lambda object, which is gone once this statement
        // ends. A reference parameter still needs its target to outlive the coroutine.
        startDetached([](FakeTransport &c) -> QCoro::Task<> {
            auto task = c.changeProxy({QStringLiteral("Proxy"), QStringLiteral("Tokyo")});
            co_await task;
        }(core));
        startDetached([](FakeTransport &c) -> QCoro::Task<> {
            auto task = c.asyncTestDelay(QStringLiteral("http://t/"), QStringLiteral("Tokyo"));
            co_await task;
        }(core));
        // Nobody answers here. Both requests are already recorded because a detached task runs at
        // once up to its first suspension, and short parameters are sent within that stretch.
        QCOMPARE(core.sent.size(), 2);
        // The expected value is a JSON string that holds JSON text, not an object, so the order of
        // the keys and the spacing must match too.
        QCOMPARE(core.sent[0]["data"], Json(kChangeProxyData));
        QCOMPARE(core.sent[1]["data"], Json(kDelayData));
    }

    // A large document is encoded on a worker thread and reaches the core as it was. Whether
    // its line goes out in the caller's turn or after it depends on how soon the worker is done.
    void largeDocumentsAreEncodedOnAWorker()
    {
        FakeTransport core;
        core.respond = [](FakeTransport &self, const Json &action) { self.replyTo(action, ""); };
        QString document;
        // Grows the text until it reaches the size at which a worker takes over. Each line mixes
        // quotes, a tab, a backslash, a CR LF pair and multi-byte letters, which all have to
        // survive the encoding.
        while (document.size() < ClashHandlerInterface::kWorkerDocumentSize)
            document += QStringLiteral("- name: \"T\u00f6ky\u014d \u2713\"\tnote: 'a\\b'\r\n");
        // The optional tells "not answered yet" from the empty text that is the expected answer.
        std::optional<QString> answer;
        startDetached(
            [](FakeTransport &c, QString text, std::optional<QString> &out) -> QCoro::Task<> {
                auto task = c.validateConfig(text);
                out = co_await task;
            }(core, document, answer));
        QTRY_VERIFY(answer);
        QCOMPARE(*answer, QString());
        QCOMPARE(core.sentMethods(), QStringList{QStringLiteral("validateConfig")});
        QCOMPARE(QString::fromStdString(core.sent[0]["data"].get<std::string>()), document);
    }

    void silentCoreYieldsEachActionsDefault_data()
    {
        // The operation selects a case of the switch in the test and an entry of its method table,
        // so the numbers must agree in all three places.
        QTest::addColumn<int>("operation");
        // At 1/100 the value 300 stands for a limit of 30 s, 50 for 5 s, 60 for 6 s, 600 for 60 s
        // and 1200 for 120 s.
        QTest::addColumn<int>("limitMs"); // already scaled
        QTest::addColumn<QString>("expected");
        QTest::newRow("getIsInit: false") << 0 << 300 << "false";
        QTest::newRow("getProxies: empty map") << 1 << 50 << "{}";
        QTest::newRow("getTraffic: empty text") << 2 << 300 << "";
        QTest::newRow("asyncTestDelay: delay -1") << 3 << 60 << kTimedOutDelay;
        QTest::newRow("validateConfig: an error, not success") << 4 << 300 << "core did not answer";
        QTest::newRow("updateGeoData: an error, not success") << 5 << 600 << "core did not answer";
        QTest::newRow("getConfig: an error result") << 6 << 1200 << "error:core did not answer";
    }

    void silentCoreYieldsEachActionsDefault()
    {
        QFETCH(int, operation);
        QFETCH(int, limitMs);
        QFETCH(QString, expected);
        // With a clean-up delay of ten minutes, the check for a pending entry at the end cannot
        // fail just because the test ran slowly.
        ScopedTimings fast(fastTimingsKeepingEntries());
        FakeTransport core;
        QElapsedTimer clock;
        // Started before the request, so the measured time covers its whole limit.
        clock.start();
        QString value;
        switch (operation) {
        case 0:
            value = runTask(core.isInit()) ? "true" : "false";
            break;
        case 1:
            value = QString::fromStdString(runTask(core.getProxies()).dump());
            break;
        case 2:
            value = runTask(core.getTraffic());
            break;
        case 3:
            value = runTask(core.asyncTestDelay(QStringLiteral("http://t/"), "Tokyo"));
            break;
        case 4:
            value = runTask(core.validateConfig(QStringLiteral("mode: rule")));
            break;
        case 5:
            value = runTask(core.updateGeoData({QStringLiteral("GeoIp"), "GeoIP.dat"}));
            break;
        case 6: {
            // getConfig() returns a result object instead of throwing, so its error message is
            // turned into text to fit the common comparison.
            const auto result = runTask(core.getConfig(QStringLiteral("/tmp/p.yaml")));
            value = result.isError() ? QStringLiteral("error:") + result.message : "success";
            break;
        }
        }
        const auto elapsed = clock.elapsed();
        QCOMPARE(value, expected);
        // The default comes once the action's own limit is up, not before.
        QVERIFY2(elapsed >= limitMs - 5, qPrintable(QString::number(elapsed)));
        // Indexed by the operation number: operation 3 is asyncTestDelay, whose limit must be 60
        // ms.
        constexpr ActionMethod kMethods[] = {
            ActionMethod::getIsInit,      ActionMethod::getProxies,     ActionMethod::getTraffic,
            ActionMethod::asyncTestDelay, ActionMethod::validateConfig, ActionMethod::updateGeoData,
            ActionMethod::getConfig};
        QCOMPARE(ClashHandlerInterface::limitFor(kMethods[operation]),
                 std::chrono::milliseconds(limitMs));
        // The entry stays after the limit (for the clean-up delay, below).
        QCOMPARE(core.pendingCount(), 1);
    }

    // An entry whose request reached its limit goes once the clean-up delay after it has
    // passed, not before.
    void expiredEntryGoesAfterTheCleanUpDelay()
    {
        ScopedTimings fast(fastTimings());
        FakeTransport core;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(runTask(core.validateConfig(QStringLiteral("mode: rule"))),
                 FakeTransport::kNoAnswer);
        // The ten seconds only bound a failing run; the wait ends as soon as the entry is gone.
        QTRY_COMPARE_WITH_TIMEOUT(core.pendingCount(), 0, 10000);
        const auto goneAfter = clock.elapsed();
        // The limit of 300 ms and the clean-up delay of 200 ms add up; 5 ms are taken off for a
        // timer that fires slightly early, so 495 ms is the least accepted.
        QVERIFY2(goneAfter >= 300 + 200 - 5, qPrintable(QString::number(goneAfter)));
    }

    void repliesMatchByIdInAnyOrder()
    {
        FakeTransport core;
        std::optional<QString> first;
        std::optional<QString> second;
        startDetached([](FakeTransport &c, std::optional<QString> &out) -> QCoro::Task<> {
            auto task = c.validateConfig(QStringLiteral("a"));
            out = co_await task;
        }(core, first));
        startDetached([](FakeTransport &c, std::optional<QString> &out) -> QCoro::Task<> {
            auto task = c.validateConfig(QStringLiteral("b"));
            out = co_await task;
        }(core, second));
        // Both requests are out and waiting before the first reply arrives, so the id alone can
        // tell them apart.
        QCOMPARE(core.sent.size(), 2);
        // The second request is answered first; matching by order of arrival would swap the two
        // results.
        core.replyTo(core.sent[1], "second broken");
        core.replyTo(core.sent[0], "");
        // Delivery happens from the event loop, never inside the reading code.
        QVERIFY(!first && !second);
        QTRY_VERIFY(first && second);
        QCOMPARE(*first, QString());
        QCOMPARE(*second, QStringLiteral("second broken"));
    }

    void shorterLimitsExpireFirstWhateverTheOrderSent()
    {
        ScopedTimings fast(fastTimings());
        FakeTransport core;
        QStringList finished;
        // The longer limit starts first on purpose: expiry in the order of sending would put its
        // result at the front.
        startDetached([](FakeTransport &c, QStringList &out) -> QCoro::Task<> {
            auto task = c.validateConfig(QStringLiteral("a")); // the whole limit: 300 ms
            out << co_await task;
        }(core, finished));
        startDetached([](FakeTransport &c, QStringList &out) -> QCoro::Task<> {
            auto task = c.getProxies(); // a sixth of it: 50 ms
            const Json proxies = co_await task;
            out << QString::fromStdString(proxies.dump());
        }(core, finished));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 10000);
        // The proxies give up after 50 ms with an empty map, printed as "{}"; the validation
        // follows after 300 ms with its error text.
        QCOMPARE(finished, (QStringList{QStringLiteral("{}"), FakeTransport::kNoAnswer}));
    }

    void repliesOfOneReadResumeTheirCallersAfterItInOrder()
    {
        FakeTransport core;
        QStringList resumed;
        // Three callers wait at the same time. Each adds its document and its answer to the list
        // when it resumes, so the list shows the order of resumption.
        for (const char *document : {"a", "b", "c"}) {
            startDetached([](FakeTransport &c, QString text, QStringList &out) -> QCoro::Task<> {
                // The text is a parameter by value, so it lives in the coroutine frame and can
                // still be used after the wait.
                auto task = c.validateConfig(text);
                const QString answer = co_await task;
                out << text + QLatin1Char('=') + answer;
            }(core, QString::fromLatin1(document), resumed));
        }
        const auto &sent = core.sent;
        auto replyLine = [](const Json &action, const char *data) {
            // The line carries no "code", and the reply is still accepted.
            return Json{{"method", action["method"]}, {"data", data}, {"id", action["id"]}};
        };
        // Starts as true, so the test also fails if the callback inside the read never runs.
        bool resumedDuringRead = true;
        // The replies come for c and then a. Both callers stay suspended until the batch closes at
        // the end of replyInOneRead(), and then resume in the order of the replies, not of the
        // requests.
        core.replyInOneRead({replyLine(sent[2], "3"), replyLine(sent[0], "1")},
                            [&] { resumedDuringRead = !resumed.isEmpty(); });
        QVERIFY(!resumedDuringRead);
        // Resumed as soon as the read is over, without waiting for the event loop.
        QCOMPARE(resumed, (QStringList{QStringLiteral("c=3"), QStringLiteral("a=1")}));
        core.replyTo(sent[1], "2");
        QCOMPARE(resumed.size(), 2); // outside a read: from the event loop
        QTRY_COMPARE(resumed.size(), 3);
    }

    void badRepliesAreLoggedAndDropped()
    {
        LogCapture logs;
        ScopedTimings fast(fastTimings());
        FakeTransport core;
        std::optional<bool> answer;
        startDetached([](FakeTransport &c, std::optional<bool> &out) -> QCoro::Task<> {
            out = co_await c.isInit();
        }(core, answer));
        const Json action = core.sent[0];
        const QString id = QString::fromStdString(action["id"].get<std::string>());

        // The method is known but the id was never given out; the id alone decides, so the line
        // has no effect.
        core.reply({{"method", "getIsInit"}, {"data", true}, {"id", "getIsInit#never-sent"}});
        QVERIFY(logs.lines.isEmpty()); // an unknown id is ignored silently

        // A value of the wrong kind is logged but does not complete the request, so the correct
        // reply below can still do so.
        core.replyTo(action, "yes"); // wrong kind for a bool
        QVERIFY(logs.contains(id + QStringLiteral(" error type 'string'")));
        core.replyTo(action, true);
        // The entry outlives its completion, so the second reply finds it and is reported as a
        // repeat instead of passing as an unknown id.
        core.replyTo(action, true); // twice
        QVERIFY(logs.contains(id + QStringLiteral(" error Bad state: Future already completed")));
        // The caller resumes from the event loop, so the answer is awaited and not read directly.
        QTRY_VERIFY(answer);
        QCOMPARE(*answer, true);
    }

    void getConfigRepliesBecomeResults()
    {
        LogCapture logs;
        ScopedTimings fast(fastTimings());
        FakeTransport core;
        // The path chooses the kind of reply: an object with code 0, a text with code -1, or an
        // object with code -1.
        core.respond = [](FakeTransport &self, const Json &action) {
            const auto path = action["data"].get<std::string>();
            if (path == "ok")
                self.replyTo(action, {{"mode", "rule"}});
            else if (path == "broken")
                self.replyTo(action, "yaml: line 3", -1);
            else
                self.replyTo(action, {{"not", "text"}}, -1);
        };
        const auto ok = runTask(core.getConfig(QStringLiteral("ok")));
        QVERIFY(ok.isSuccess());
        QCOMPARE(*ok.data, Json({{"mode", "rule"}}));
        // With code -1 the data is read as the error message.
        const auto broken = runTask(core.getConfig(QStringLiteral("broken")));
        QCOMPARE(broken.message, QStringLiteral("yaml: line 3"));
        // An error whose data is no text cannot be read: logged, then the request times out.
        const auto odd = runTask(core.getConfig(QStringLiteral("odd")));
        // The unreadable reply leaves the request open, so its error comes from the time limit,
        // 1200 ms at this scale.
        QVERIFY(odd.isError());
        QCOMPARE(odd.message, ClashHandlerInterface::kNoAnswer);
        QVERIFY(logs.contains(QStringLiteral(" error ")));
    }

    void lateReplyDoesNotChangeTheResult()
    {
        ScopedTimings fast(fastTimingsKeepingEntries());
        // Nothing is scripted, so the request stays unanswered until the test replies by hand.
        FakeTransport core;
        QString result = QStringLiteral("unset");
        bool done = false;
        startDetached([](FakeTransport &c, QString &out, bool &finished) -> QCoro::Task<> {
            out = co_await c.getTraffic();
            finished = true;
        }(core, result, done));
        // The request is already out, so the capture sees only what the time limit and the late
        // reply write.
        LogCapture logs;
        QTRY_VERIFY(done); // the 300 ms limit passed; the entry stays for the clean-up...
        QCOMPARE(core.pendingCount(), 1);
        core.replyTo(core.sent[0], kTrafficReply);
        // Runs the event loop for a moment, so that a wrongly delivered reply would have its
        // chance to show.
        QTest::qWait(10);
        // Empty text is the default for traffic; the late reply would have replaced it with JSON
        // text.
        QCOMPARE(result, QString()); // ...so the late reply finds it, but changes nothing
        QVERIFY(logs.lines.isEmpty());
    }

    void pushedMessagesReachListenersLaterAndInOrder()
    {
        FakeTransport core;
        ClashMessage hub;
        // Lines with the method "message" go to this hub and from there to its listeners, without
        // matching any request.
        core.setMessageHub(&hub);
        RecordingListener first;
        RecordingListener second;
        hub.addListener(&first);
        hub.addListener(&second);
        hub.addListener(&second); // registered twice: called twice

        core.reply(message("log", {{"LogLevel", "info"}, {"Payload", "one"}}));
        core.reply({{"method", "message"}, {"data", Json::object()}}); // ignored
        core.reply(message("loaded", 42));                             // not dispatched
        // The value 12.9 reaches the listener as 12: the fraction is cut off, not rounded.
        core.reply(message("delay", {{"name", "Tokyo"}, {"url", "u"}, {"value", 12.9}}));
        core.reply(message("loaded", "rules"));
        core.reply(message("limit", {{"groups", {"HK", "JP"}}, {"groupCount", 3}}));
        // Nothing is delivered while the lines are being read; the listeners are called later from
        // the event loop.
        QVERIFY(first.events.isEmpty());
        // Six messages went in. The empty one and the "loaded" with a number are left out, which
        // leaves four.
        QTRY_COMPARE(first.events.size(), 4);
        QCOMPARE(first.events,
                 QStringList({"log:one", "delay:Tokyo=12", "loaded:rules", "limit:HK,JP/3"}));
        // Four messages times two registrations make eight calls.
        QCOMPARE(second.events.size(), 8);

        hub.removeListener(&first);
        core.reply(message("loaded", "later"));
        // One more message adds two calls to the eight, while the removed listener stays at four.
        QTRY_COMPARE(second.events.size(), 10);
        QCOMPARE(first.events.size(), 4);
    }

    // A log line the core pushes is text from outside: the logs page and its detail view get
    // it cut where it comes in.
    void pushedLogLinesAreCut()
    {
        FakeTransport core;
        ClashMessage hub;
        core.setMessageHub(&hub);
        RecordingListener listener;
        hub.addListener(&listener);
        // 3.5 MiB is 3670016 characters, far above the limit checked below.
        const std::string huge(std::size_t(3.5 * 1024 * 1024), 'p');
        core.reply(message("log", {{"LogLevel", "warning"}, {"Payload", huge}}));
        QTRY_COMPARE(listener.events.size(), 1);
        // The recorded text includes the prefix "log:"; the 64 extra characters leave room for it
        // and for a short mark at the cut.
        QVERIFY2(listener.events[0].size() < 4096 + 64,
                 qPrintable(QString::number(listener.events[0].size())));
        // The start of the line is what survives the cut.
        QVERIFY(listener.events[0].startsWith(QStringLiteral("log:pppp")));
    }
};

// Starts a QCoreApplication without a GUI, which supplies the event loop that timers and deferred
// deliveries need.
QTEST_GUILESS_MAIN(TestClashHandler)
#include "tst_clash_handler.moc"
