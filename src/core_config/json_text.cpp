/*
 * Walks a JSON tree depth first and writes its compact text through one cursor into a list of
 * fixed-size byte arrays. Strings, numbers and punctuation all end in append, which copies into
 * the open chunk while there is room and otherwise hands over to appendAcross, which opens further
 * chunks. The open chunk keeps its full size until close cuts it, so size() subtracts the
 * unwritten tail and take() closes before it gives the chunks away.
 */
#include "core_config/json_text.h"

#include <QByteArrayView>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace {

// The escape of each byte below 0x20, '"' and '\\'; empty for the bytes written as they are.
constexpr std::array<const char *, 128> escapes()
{
    std::array<const char *, 128> table{};
    constexpr const char *control[] = {
        "\\u0000", "\\u0001", "\\u0002", "\\u0003", "\\u0004", "\\u0005", "\\u0006", "\\u0007",
        "\\b",     "\\t",     "\\n",     "\\u000b", "\\f",     "\\r",     "\\u000e", "\\u000f",
        "\\u0010", "\\u0011", "\\u0012", "\\u0013", "\\u0014", "\\u0015", "\\u0016", "\\u0017",
        "\\u0018", "\\u0019", "\\u001a", "\\u001b", "\\u001c", "\\u001d", "\\u001e", "\\u001f"};
    for (int c = 0; c < 0x20; ++c)
        table[static_cast<std::size_t>(c)] = control[c];
    table['"'] = "\\\"";
    table['\\'] = "\\\\";
    return table;
}
constexpr std::array<const char *, 128> kEscapes = escapes();

template <typename Number> void appendNumber(JsonTextChunks &out, Number number)
{
    // The longest 64-bit integer, -9223372036854775808, has 20 characters, so to_chars cannot run
    // out of room here.
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    out.append(digits.data(), static_cast<qsizetype>(end - digits.data()));
}

void appendText(JsonTextChunks &out, const std::string &text)
{
    out.append(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

void JsonTextChunks::close()
{
    // With 100 bytes unwritten, the chunk is cut to 262144 - 100 = 262044. A second call changes
    // nothing, as truncate never lengthens an array.
    if (!m_chunks.empty())
        m_chunks.back().truncate(kChunkSize - (m_end - m_cursor));
    m_cursor = m_end = nullptr;
}

void JsonTextChunks::appendAcross(const char *data, qsizetype size)
{
    while (size > 0) {
        if (m_cursor == m_end) {
            close();
            m_chunks.emplace_back(kChunkSize, Qt::Uninitialized);
            m_cursor = m_chunks.back().data();
            m_end = m_cursor + kChunkSize;
        }
        // With 4 bytes left, a 10-byte text puts 4 here and 6 into the next chunk. A cut may thus
        // fall inside a UTF-8 sequence or an escape; only the chunks joined in order are valid
        // text.
        const qsizetype taken = std::min(size, static_cast<qsizetype>(m_end - m_cursor));
        std::memcpy(m_cursor, data, static_cast<std::size_t>(taken));
        m_cursor += taken;
        data += taken;
        size -= taken;
    }
}

std::vector<QByteArray> JsonTextChunks::take()
{
    close();
    return std::move(m_chunks);
}

qint64 JsonTextChunks::size() const
{
    qint64 size = 0;
    for (const QByteArray &chunk : m_chunks)
        size += chunk.size();
    // Two chunks with 100 bytes written into the second give 524288 - 262044 = 262244.
    return size - (m_end - m_cursor);
}

void JsonTextChunks::appendString(const std::string &text)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    const std::size_t size = text.size();
    // Pure ASCII is valid UTF-8, so such strings skip the validation.
    bool ascii = true;
    for (std::size_t i = 0; i < size && ascii; ++i)
        ascii = bytes[i] < 0x80;
    if (!ascii && !QByteArrayView(text.data(), static_cast<qsizetype>(size)).isValidUtf8()) {
        // The tree's writer decides how invalid sequences are replaced.
        appendText(*this, Json(text).dump(-1, ' ', false, Json::error_handler_t::replace));
        return;
    }
    append('"');
    std::size_t run = 0; // the start of the bytes not yet copied
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char c = bytes[i];
        // The table has 128 entries, so bytes of multi-byte sequences must not index it; they stay
        // in the run and are copied unchanged.
        const char *escape = c < 0x80 ? kEscapes[c] : nullptr;
        if (!escape)
            continue;
        // For a"b the quote at 1 flushes a, writes the escape and sets run to 2; the append after
        // the loop writes b.
        append(text.data() + run, static_cast<qsizetype>(i - run));
        append(escape, static_cast<qsizetype>(std::strlen(escape)));
        run = i + 1;
    }
    append(text.data() + run, static_cast<qsizetype>(size - run));
    append('"');
}

void JsonTextChunks::appendJson(const Json &value)
{
    // {"a":[1,2]} counts 4: the object, the array and two numbers. Keys are not counted.
    ++m_values;
    switch (value.type()) {
    case Json::value_t::object: {
        append('{');
        bool first = true;
        for (const auto &[key, member] : value.get_ref<const Json::object_t &>()) {
            if (!first)
                append(',');
            first = false;
            appendString(key);
            append(':');
            appendJson(member);
        }
        append('}');
        return;
    }
    case Json::value_t::array: {
        append('[');
        bool first = true;
        for (const Json &element : value.get_ref<const Json::array_t &>()) {
            if (!first)
                append(',');
            first = false;
            appendJson(element);
        }
        append(']');
        return;
    }
    case Json::value_t::string:
        appendString(value.get_ref<const std::string &>());
        return;
    case Json::value_t::boolean:
        appendText(*this, value.get<bool>() ? "true" : "false");
        return;
    case Json::value_t::number_integer:
        appendNumber(*this, value.get<std::int64_t>());
        return;
    // Read as signed, a value above the int64 maximum would come out negative.
    case Json::value_t::number_unsigned:
        appendNumber(*this, value.get<std::uint64_t>());
        return;
    case Json::value_t::number_float:
    case Json::value_t::binary:
        // Rare in a configuration: the tree's writer keeps its number form.
        appendText(*this, value.dump(-1, ' ', false, Json::error_handler_t::replace));
        return;
    case Json::value_t::null:
    case Json::value_t::discarded:
        appendText(*this, "null");
        return;
    }
}
