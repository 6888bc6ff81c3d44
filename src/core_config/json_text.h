#pragma once

#include "models/record/json_value.h"

#include <QByteArray>

#include <cstring>
#include <vector>

// The compact JSON text of trees, as Json::dump writes it with invalid UTF-8 replaced
// (dump(-1, ' ', false, error_handler_t::replace)), several times faster and into chunks of a
// fixed size: a configuration handed to a script is megabytes of text at every apply, which a
// growing buffer would copy again and again and a device's write would copy once more.
class JsonTextChunks {
public:
    static constexpr qsizetype kChunkSize = qsizetype(256) * 1024;

    // Appends the text of `value`.
    void appendJson(const Json &value);
    // The JSON values appended by appendJson, each container and each value inside it.
    qint64 values() const { return m_values; }
    void append(const char *data, qsizetype size)
    {
        if (m_end - m_cursor >= size) {
            std::memcpy(m_cursor, data, static_cast<std::size_t>(size));
            m_cursor += size;
        } else {
            appendAcross(data, size);
        }
    }
    void append(char c) { append(&c, 1); }

    // The text, in order; QIODevice::write takes each chunk without a copy.
    std::vector<QByteArray> take();
    qint64 size() const;

private:
    void appendAcross(const char *data, qsizetype size);
    void appendString(const std::string &text);
    // Cuts the last chunk to what was written into it.
    void close();

    std::vector<QByteArray> m_chunks;
    char *m_cursor = nullptr;
    char *m_end = nullptr;
    qint64 m_values = 0;
};
