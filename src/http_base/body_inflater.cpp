#include "http_base/body_inflater.h"

#include <algorithm>
#include <zlib.h>

namespace {

constexpr qsizetype kOutputStep = qsizetype{64} * 1024;
// zlib's window bits: 15 for the zlib framing, +16 for gzip's, negative for raw deflate.
constexpr int kZlibWindow = 15;
constexpr int kGzipWindow = 16 + 15;
constexpr int kRawWindow = -15;

// HTTP's "deflate" is the zlib framing, but servers also send a bare deflate stream; a zlib
// header names method 8 in its first byte and makes a multiple of 31 with the second.
bool startsZlibFraming(unsigned char first, unsigned char second)
{
    return (first & 0x0f) == 8 && ((first << 8) | second) % 31 == 0;
}

} // namespace

struct BodyInflater::Stream {
    z_stream z{};
    bool open = false;

    ~Stream()
    {
        if (open)
            inflateEnd(&z);
    }
};

std::optional<BodyInflater::Format> BodyInflater::formatOf(const QByteArray &contentEncoding)
{
    const QByteArray name = contentEncoding.trimmed().toLower();
    if (name == "gzip" || name == "x-gzip")
        return Format::Gzip;
    if (name == "deflate")
        return Format::Deflate;
    return std::nullopt;
}

BodyInflater::BodyInflater(Format format)
    : m_format(format)
    , m_stream(std::make_unique<Stream>())
{
}

BodyInflater::~BodyInflater() = default;

BodyInflater::Result BodyInflater::feed(QByteArrayView input, QByteArray &out, qint64 limit)
{
    if (input.isEmpty())
        return Result::Ok;
    m_fed = true;
    if (m_stream->open)
        return inflateInto(input, out, limit);

    int window = kGzipWindow;
    if (m_format == Format::Deflate) {
        m_head.append(input.data(), input.size());
        if (m_head.size() < 2)
            return Result::Ok;
        window = startsZlibFraming(static_cast<unsigned char>(m_head[0]),
                                   static_cast<unsigned char>(m_head[1]))
                     ? kZlibWindow
                     : kRawWindow;
    }
    if (inflateInit2(&m_stream->z, window) != Z_OK)
        return Result::Corrupt;
    m_stream->open = true;
    if (m_format == Format::Deflate) {
        const QByteArray head = std::move(m_head);
        return inflateInto(head, out, limit);
    }
    return inflateInto(input, out, limit);
}

BodyInflater::Result BodyInflater::inflateInto(QByteArrayView input, QByteArray &out, qint64 limit)
{
    z_stream &z = m_stream->z;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.data()));
    z.avail_in = static_cast<uInt>(input.size());
    while (true) {
        if (m_ended) {
            if (z.avail_in == 0)
                return Result::Ok;
            // gzip allows members one after another; anything after a deflate stream's end
            // is not part of the body.
            if (m_format != Format::Gzip || inflateReset(&z) != Z_OK)
                return Result::Corrupt;
            m_ended = false;
        }
        const qsizetype at = out.size();
        out.resize(at + kOutputStep);
        z.next_out = reinterpret_cast<Bytef *>(out.data() + at);
        z.avail_out = static_cast<uInt>(kOutputStep);
        const int result = inflate(&z, Z_NO_FLUSH);
        out.resize(at + kOutputStep - static_cast<qsizetype>(z.avail_out));
        if (out.size() > limit)
            return Result::PassedLimit;
        if (result == Z_STREAM_END) {
            m_ended = true;
            continue;
        }
        if (result == Z_BUF_ERROR || (result == Z_OK && z.avail_in == 0 && z.avail_out > 0))
            return Result::Ok; // everything given is unpacked: the rest is still to come
        if (result != Z_OK)
            return Result::Corrupt;
    }
}
