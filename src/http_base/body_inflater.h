#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <optional>

// Unpacks a body sent with a Content-Encoding of gzip or deflate as its pieces arrive, and
// tells a whole stream from a cut one. Qt's own unpacking reports a gzip stream cut short as
// a success with an empty or cut body, and counts only what came over the wire against a
// bound; here the unpacked size is what a caller bounds.
class BodyInflater {
public:
    enum class Format { Gzip, Deflate };
    enum class Result { Ok, PassedLimit, Corrupt };

    // The format of a Content-Encoding value, none for identity or one we did not ask for.
    static std::optional<Format> formatOf(const QByteArray &contentEncoding);

    explicit BodyInflater(Format format);
    ~BodyInflater();
    BodyInflater(const BodyInflater &) = delete;
    BodyInflater &operator=(const BodyInflater &) = delete;

    // Appends what `input` unpacks to, stopping once `out` holds more than `limit` bytes.
    Result feed(QByteArrayView input, QByteArray &out, qint64 limit);
    // True once input came and the stream did not reach its end: the body was cut short.
    bool incomplete() const { return m_fed && !m_ended; }

private:
    struct Stream;

    Result inflateInto(QByteArrayView input, QByteArray &out, qint64 limit);

    Format m_format;
    std::unique_ptr<Stream> m_stream;
    QByteArray m_head; // a deflate body's first byte, until its second says which framing
    bool m_fed = false;
    bool m_ended = false;
};
