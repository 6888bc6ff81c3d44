/*
 * Writes JSON through one set of calls into either of two targets: text appended to a string when
 * m_text is set, or an ordered tree under m_root. In text form separate() puts the commas in by
 * looking at the last byte; in tree form slot() makes the place for the next value and m_open
 * keeps the containers not yet closed. Calls must follow the order of the JSON itself: a key
 * before each member's value, and an end for each begin.
 */
#include "models/record/json_writer.h"

#include "models/record/json_string.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace record {

namespace {
constexpr char kHex[] = "0123456789abcdef";

// Escapes as the tree's dump() does: the short forms, other control characters as \u00xx,
// everything else as it is.
void appendEscaped(std::string &out, std::string_view utf8)
{
    std::size_t plain = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // Unsigned, or bytes of 0x80 and up would turn negative where char is signed and be taken
        // for control characters.
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        // Unescaped bytes are copied as runs: for a"b, the a goes out when the quote is met, and
        // the b by the append after the loop.
        out.append(utf8.data() + plain, i - plain);
        plain = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default: {
            const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
            out.append(escape, sizeof escape);
        }
        }
    }
    out.append(utf8.data() + plain, utf8.size() - plain);
}

// UTF-16 to escaped UTF-8 in one pass; text with surrogates goes through Qt's encoder.
void appendEscaped(std::string &out, const QString &text)
{
    const char16_t *data = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype size = text.size();
    // Surrogates are looked for before anything is appended, so handing over to the encoder leaves
    // no half-written text. The loop below encodes one unit at a time and cannot join a pair.
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] >= 0xD800 && data[i] < 0xE000) {
            const QByteArray utf8 = text.toUtf8();
            appendEscaped(out, std::string_view(utf8.constData(), std::size_t(utf8.size())));
            return;
        }
    }
    out.reserve(out.size() + std::size_t(size) + 2);
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i];
        if (c < 0x80) {
            if (c >= 0x20 && c != '"' && c != '\\') {
                out += static_cast<char>(c);
            } else {
                const char byte = static_cast<char>(c);
                appendEscaped(out, std::string_view(&byte, 1));
            }
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // U+20AC becomes E2 82 AC: the top 4 bits, then 6, then 6.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
}

template <typename T> void appendInteger(std::string &out, T value)
{
    // The longest 64-bit values take 20 characters, as -9223372036854775808 does, so to_chars
    // cannot run out of room.
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}
} // namespace

void appendJsonString(std::string &out, std::string_view utf8)
{
    out += '"';
    appendEscaped(out, utf8);
    out += '"';
}

JsonWriter::JsonWriter(Json &tree)
    : m_root(&tree)
{
}

// Must run before each key or value is appended. In [1,2] the 1 follows '[' and gets no comma, the
// 2 follows '1' and gets one. A string that ends in a bracket is not mistaken for an opening one,
// since its closing quote is the last byte.
void JsonWriter::separate()
{
    if (m_text->empty())
        return;
    const char last = m_text->back();
    if (last != '{' && last != '[' && last != ':')
        *m_text += ',';
}

// Only the innermost open container grows, and no pointer in m_open leads into its elements, so
// growth leaves the stacked pointers valid.
Json &JsonWriter::slot()
{
    if (m_open.empty())
        return *m_root;
    Json &container = *m_open.back();
    if (container.is_object()) {
        auto &object = container.get_ref<Json::object_t &>();
        // Appended without a search for the key, so the caller must give each key once per object;
        // JsonValue::find stops at a tree's first match.
        object.emplace_back(std::move(m_key), Json());
        return object.back().second;
    }
    auto &array = container.get_ref<Json::array_t &>();
    array.emplace_back();
    return array.back();
}

// The size only reserves room in a tree; text output ignores it.
void JsonWriter::beginObject(std::size_t size)
{
    if (m_text) {
        separate();
        *m_text += '{';
        return;
    }
    Json &object = slot();
    object = Json::object();
    object.get_ref<Json::object_t &>().reserve(size);
    m_open.push_back(&object);
}

void JsonWriter::endObject()
{
    if (m_text)
        *m_text += '}';
    else
        m_open.pop_back();
}

void JsonWriter::key(std::string_view key)
{
    if (m_text) {
        separate();
        *m_text += '"';
        appendEscaped(*m_text, key);
        *m_text += "\":";
        return;
    }
    // Held until slot() moves it into the next member.
    m_key.assign(key);
}

void JsonWriter::key(const QString &key)
{
    if (m_text) {
        separate();
        *m_text += '"';
        appendEscaped(*m_text, key);
        *m_text += "\":";
        return;
    }
    m_key = key.toStdString();
}

void JsonWriter::beginArray(std::size_t size)
{
    if (m_text) {
        separate();
        *m_text += '[';
        return;
    }
    Json &array = slot();
    array = Json::array();
    array.get_ref<Json::array_t &>().reserve(size);
    m_open.push_back(&array);
}

void JsonWriter::endArray()
{
    if (m_text)
        *m_text += ']';
    else
        m_open.pop_back();
}

void JsonWriter::null()
{
    if (m_text) {
        separate();
        *m_text += "null";
        return;
    }
    slot() = nullptr;
}

void JsonWriter::boolean(bool value)
{
    if (m_text) {
        separate();
        *m_text += value ? "true" : "false";
        return;
    }
    slot() = value;
}

void JsonWriter::integer(std::int64_t value)
{
    if (m_text) {
        separate();
        appendInteger(*m_text, value);
        return;
    }
    slot() = value;
}

void JsonWriter::unsignedInteger(std::uint64_t value)
{
    if (m_text) {
        separate();
        appendInteger(*m_text, value);
        return;
    }
    slot() = value;
}

// Text goes through dump() so that it matches a printed tree: 1.0 stays 1.0, and NaN or infinity
// becomes null. The tree keeps the double itself.
void JsonWriter::number(double value)
{
    if (m_text) {
        separate();
        *m_text += Json(value).dump();
        return;
    }
    slot() = value;
}

void JsonWriter::string(std::string_view utf8)
{
    if (m_text) {
        separate();
        *m_text += '"';
        appendEscaped(*m_text, utf8);
        *m_text += '"';
        return;
    }
    slot() = std::string(utf8);
}

void JsonWriter::string(const QString &text)
{
    if (m_text) {
        separate();
        *m_text += '"';
        appendEscaped(*m_text, text);
        *m_text += '"';
        return;
    }
    slot() = text.toStdString();
}

// The value goes in whole, as compact text or as a deep copy.
void JsonWriter::value(const Json &value)
{
    if (m_text) {
        separate();
        *m_text += value.dump();
        return;
    }
    slot() = value;
}

} // namespace record
