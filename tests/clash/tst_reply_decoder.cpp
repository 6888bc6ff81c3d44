#include "clash/reply_decoder.h"

#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include <memory>
#include <vector>

namespace {
// A reply line of `size` bytes or more, whose id names it.
QByteArray reply(const QString &id, qsizetype size = 0)
{
    QByteArray line = R"({"method":"getConnections","id":")" + id.toUtf8() + R"(","data":")";
    line += QByteArray(std::max<qsizetype>(0, size - line.size() - 2), 'x');
    line += R"("})";
    return line;
}

QByteArray big(const QString &id)
{
    return reply(id, ReplyDecoder::kWorkerLineSize);
}

// What reached the sink: the id of each reply, or "error" for a dropped line.
QStringList namesOf(const std::vector<DecodedLine> &lines)
{
    QStringList names;
    for (const DecodedLine &line : lines) {
        const auto *result = std::get_if<ActionResult>(&line);
        names << (result ? result->id.value_or(QStringLiteral("?")) : QStringLiteral("error"));
    }
    return names;
}

// Reads lines like the link does, noting the thread of each and, when asked, holding the
// worker thread at its first line until let go.
struct WatchedDecode {
    QMutex mutex;
    QStringList workerLines;
    QSemaphore hold{0};
    bool holdWorker = false;

    ReplyDecoder::Decode function()
    {
        return [this](JsonParser &parser, const QByteArray &line) {
            DecodedLine decoded = decodeReplyLine(parser, line);
            if (QThread::currentThread() != qApp->thread()) {
                bool first = false;
                {
                    QMutexLocker lock(&mutex);
                    first = workerLines.isEmpty();
                    workerLines << namesOf({decoded});
                }
                if (first && holdWorker)
                    hold.acquire();
            }
            return decoded;
        };
    }
};
} // namespace

class TestReplyDecoder : public QObject {
    Q_OBJECT
private slots:
    void deliversEveryLineInOrder_data()
    {
        QTest::addColumn<QList<QList<QByteArray>>>("reads");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("onWorker");
        const QString error = QStringLiteral("error");
        QTest::newRow("short lines, read at once")
            << QList<QList<QByteArray>>{{reply("a"), reply("b")}, {reply("c")}}
            << QStringList{"a", "b", "c"} << QStringList{};
        QTest::newRow("a long line and the short ones after it")
            << QList<QList<QByteArray>>{{reply("a"), big("B"), reply("c")}, {reply("d")}}
            << QStringList{"a", "B", "c", "d"} << QStringList{"B", "c"};
        QTest::newRow("long lines in a row, bad lines among them")
            << QList<QList<QByteArray>>{{big("A"), "not json", big("B")},
                                        {"[1]", reply("c"), big("D")}}
            << QStringList{"A", error, "B", error, "c", "D"} << QStringList{"A", error, "B", "D"};
    }

    void deliversEveryLineInOrder()
    {
        QFETCH(QList<QList<QByteArray>>, reads);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, onWorker);
        WatchedDecode watch;
        QStringList delivered;
        ReplyDecoder decoder([&](std::vector<DecodedLine> lines) { delivered << namesOf(lines); },
                             watch.function());
        for (const QList<QByteArray> &read : reads)
            decoder.feed({read.begin(), read.end()});
        QTRY_VERIFY(!decoder.isBusy());
        QCOMPARE(delivered, expected);
        QCOMPARE(watch.workerLines, onWorker);
    }

    // Lines that come while the worker reads a long one wait for it, even short ones.
    void linesWaitForTheWorker()
    {
        WatchedDecode watch;
        watch.holdWorker = true;
        QStringList delivered;
        ReplyDecoder decoder([&](std::vector<DecodedLine> lines) { delivered << namesOf(lines); },
                             watch.function());
        decoder.feed({reply("a"), big("B")});
        QCOMPARE(delivered, QStringList{"a"});
        decoder.feed({reply("c")});
        decoder.feed({big("D"), reply("e")});
        QCoreApplication::processEvents();
        QCOMPARE(delivered, QStringList{"a"});
        watch.hold.release();
        QTRY_VERIFY(!decoder.isBusy());
        QCOMPARE(delivered, (QStringList{"a", "B", "c", "D", "e"}));
    }

    // A long line that came in the pieces of many reads is joined on the worker, never here,
    // and read whole and in its place among the others.
    void joinsALongLineOnTheWorker()
    {
        QByteArray line = big("B");
        for (qsizetype at = 100; at < line.size(); at += 997)
            line[at] = char('a' + at % 26); // a piece out of place would show
        FramedLine pieces(QByteArray("  "));
        for (qsizetype at = 0; at < line.size(); at += 1000)
            pieces.append(
                QByteArrayView(line).sliced(at, std::min<qsizetype>(1000, line.size() - at)));
        pieces.append(" ");
        QVERIFY(pieces.pieceCount() > 1);

        QMutex mutex;
        QList<QByteArray> workerSaw;
        QStringList delivered;
        ReplyDecoder decoder([&](std::vector<DecodedLine> lines) { delivered << namesOf(lines); },
                             [&](JsonParser &parser, const QByteArray &text) {
                                 if (QThread::currentThread() != qApp->thread()) {
                                     QMutexLocker lock(&mutex);
                                     workerSaw << text;
                                 }
                                 return decodeReplyLine(parser, text);
                             });
        decoder.feed({reply("a"), pieces, reply("c")});
        QTRY_VERIFY(!decoder.isBusy());
        QCOMPARE(delivered, (QStringList{"a", "B", "c"}));
        QCOMPARE(workerSaw.size(), 2);
        QVERIFY(workerSaw.front() == line);
    }

    // The lines of a dropped connection are not handed on, even when the worker has them.
    void discardDropsWhatWasNotHandedOn()
    {
        WatchedDecode watch;
        watch.holdWorker = true;
        QStringList delivered;
        ReplyDecoder decoder([&](std::vector<DecodedLine> lines) { delivered << namesOf(lines); },
                             watch.function());
        decoder.feed({big("A"), reply("b")});
        decoder.feed({reply("c")});
        decoder.discard();
        decoder.feed({reply("d")});
        watch.hold.release();
        QTRY_VERIFY(!decoder.isBusy());
        QCOMPARE(delivered, QStringList{"d"});
    }

    // The one handed the replies may delete the decoder, on either side of the worker; what
    // was not handed on yet goes with it.
    void sinkMayDeleteTheDecoder()
    {
        QStringList delivered;
        ReplyDecoder *decoder = nullptr;
        const auto sink = [&](std::vector<DecodedLine> lines) {
            delivered << namesOf(lines);
            delete std::exchange(decoder, nullptr);
        };
        decoder = new ReplyDecoder(sink);
        decoder->feed({reply("a"), reply("b"), big("C")});
        QVERIFY(!decoder);
        QCOMPARE(delivered, (QStringList{"a", "b"}));

        delivered.clear();
        decoder = new ReplyDecoder(sink);
        decoder->feed({big("A"), reply("b")});
        decoder->feed({reply("c")});
        QTRY_VERIFY(!decoder);
        QCOMPARE(delivered, (QStringList{"A", "b"}));
    }
};

QTEST_GUILESS_MAIN(TestReplyDecoder)
#include "tst_reply_decoder.moc"
