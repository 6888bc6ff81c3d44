#pragma once

#include "clash/framed_line.h"
#include "models/action_result.h"
#include "models/json_parse.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <deque>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

// One line of the core read as a reply: the result, or why the line was dropped (a text that
// names the line's size only, as a line may carry a whole configuration).
using DecodedLine = std::variant<ActionResult, QString>;

// Reads one line the way the core link reads it: strict UTF-8, one JSON object, an
// ActionResult. Never throws.
DecodedLine decodeReplyLine(JsonParser &parser, const QByteArray &line);

// Turns the core's lines into replies and hands them on in the order the lines came. A long
// line (every connection, every proxy, a whole configuration) is joined from its pieces and
// read on a worker thread, so the interface thread is not held for the milliseconds that
// takes; the lines after it wait for it. Short lines with nothing ahead of them are read at
// once.
class ReplyDecoder : public QObject {
    Q_OBJECT
public:
    using Sink = std::function<void(std::vector<DecodedLine> decoded)>;
    using Decode = std::function<DecodedLine(JsonParser &parser, const QByteArray &line)>;
    // Lines from this size on are read on the worker thread.
    static constexpr qsizetype kWorkerLineSize = qsizetype{64} * 1024;

    // `sink` gets every line, in order, on this object's thread; it may delete this object.
    // `decode` stands for decodeReplyLine (tests watch where it runs).
    explicit ReplyDecoder(Sink sink, Decode decode = decodeReplyLine, QObject *parent = nullptr);
    ~ReplyDecoder() override;

    void feed(QList<FramedLine> lines);
    // Forgets the lines not handed on yet (those of a connection that was dropped).
    void discard();
    // Whether lines wait for the worker or are being read there.
    bool isBusy() const { return m_busy || !m_waiting.empty(); }

private:
    void drain();
    void startWorker();
    void workerDone(std::vector<DecodedLine> decoded, quint64 generation);

    Sink m_sink;
    Decode m_decode;
    JsonParser m_parser;                        // for lines read here
    std::shared_ptr<JsonParser> m_workerParser; // used by one worker run at a time
    std::deque<FramedLine> m_waiting;           // lines not read yet, in order
    bool m_busy = false;                        // a worker run is reading lines
    bool m_draining = false;
    quint64 m_generation = 0; // bumped by discard(): a worker run of an older one is dropped
    QThreadPool m_pool;       // last: waits for a running read before the rest goes
};
