#include "clash/reply_decoder.h"

#include "models/record/codec.h"

#include <QPointer>

#include <utility>

DecodedLine decodeReplyLine(JsonParser &parser, const QByteArray &line)
{
    // The JSON parser rejects malformed UTF-8 itself.
    try {
        auto object = parser.parse(std::string_view(line.constData(), line.size()));
        if (!object.is_object())
            throw JsonTypeError(std::string("type '") + object.type_name() +
                                "' is not a subtype of type 'Map<String, dynamic>'");
        // The data may be a whole configuration or every proxy: moved out, not copied.
        Json data;
        if (const auto found = object.find("data"); found != object.end())
            data = std::exchange(*found, nullptr);
        ActionResult result = fromJson<ActionResult>(object);
        result.data = std::move(data);
        return result;
    } catch (const Json::parse_error &error) {
        return QStringLiteral("FormatException: a core line of %1 bytes is not valid JSON "
                              "(byte %2)")
            .arg(line.size())
            .arg(error.byte);
    } catch (const std::exception &error) {
        return QStringLiteral("FormatException: a core line of %1 bytes was dropped: %2")
            .arg(line.size())
            .arg(QString::fromUtf8(error.what()));
    }
}

ReplyDecoder::ReplyDecoder(Sink sink, Decode decode, QObject *parent)
    : QObject(parent)
    , m_sink(std::move(sink))
    , m_decode(std::move(decode))
    , m_workerParser(std::make_shared<JsonParser>())
{
    // One worker thread keeps the lines in order; it ends when the link is idle a while.
    m_pool.setMaxThreadCount(1);
    m_pool.setObjectName(QStringLiteral("core reply reader"));
}

ReplyDecoder::~ReplyDecoder()
{
    m_pool.waitForDone();
}

void ReplyDecoder::feed(QList<FramedLine> lines)
{
    for (FramedLine &line : lines)
        m_waiting.push_back(std::move(line));
    drain();
}

void ReplyDecoder::discard()
{
    m_waiting.clear();
    ++m_generation;
}

void ReplyDecoder::drain()
{
    // The sink may feed more lines (through a nested event loop) or delete this object.
    if (m_busy || m_draining)
        return;
    m_draining = true;
    const QPointer<ReplyDecoder> self(this);
    while (!m_waiting.empty()) {
        std::vector<DecodedLine> decoded;
        while (!m_waiting.empty() && m_waiting.front().size() < kWorkerLineSize) {
            decoded.push_back(m_decode(m_parser, m_waiting.front().joined()));
            m_waiting.pop_front();
        }
        if (!decoded.empty()) {
            m_sink(std::move(decoded));
            if (!self)
                return;
        }
        if (!m_waiting.empty() && m_waiting.front().size() >= kWorkerLineSize) {
            startWorker();
            break;
        }
    }
    m_draining = false;
}

void ReplyDecoder::startWorker()
{
    m_busy = true;
    // The long line and everything after it that came so far; later lines wait here.
    std::vector<FramedLine> lines(std::make_move_iterator(m_waiting.begin()),
                                  std::make_move_iterator(m_waiting.end()));
    m_waiting.clear();
    m_pool.start([this, lines = std::move(lines), decode = m_decode, parser = m_workerParser,
                  generation = m_generation]() mutable {
        std::vector<DecodedLine> decoded;
        decoded.reserve(lines.size());
        for (FramedLine &line : lines) {
            const QByteArray text = line.joined();
            line = FramedLine(); // the pieces go before the parse needs its memory
            decoded.push_back(decode(*parser, text));
        }
        // Posted to this object: dropped if it is gone by then (its destructor waits for this
        // run, so the object is still there to post to).
        QMetaObject::invokeMethod(
            this,
            [this, decoded = std::move(decoded), generation]() mutable {
                workerDone(std::move(decoded), generation);
            },
            Qt::QueuedConnection);
    });
}

void ReplyDecoder::workerDone(std::vector<DecodedLine> decoded, quint64 generation)
{
    m_busy = false;
    if (generation == m_generation) {
        const QPointer<ReplyDecoder> self(this);
        m_draining = true;
        m_sink(std::move(decoded));
        if (!self)
            return;
        m_draining = false;
    }
    drain();
}
