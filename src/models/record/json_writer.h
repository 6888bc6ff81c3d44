#pragma once

#include "models/record/json_value.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace record {

// Writes JSON either as compact text, byte for byte what the tree's dump() gives, or as an
// ordered tree. Keys are written in the order they come; callers keep them distinct.
class JsonWriter {
public:
    explicit JsonWriter(std::string &text)
        : m_text(&text)
    {
    }
    explicit JsonWriter(Json &tree);

    // `size` is a hint: how many members or elements will follow.
    void beginObject(std::size_t size = 0);
    void endObject();
    void key(std::string_view key);
    void key(const QString &key);
    void beginArray(std::size_t size = 0);
    void endArray();

    void null();
    void boolean(bool value);
    void integer(std::int64_t value);
    void unsignedInteger(std::uint64_t value);
    void number(double value);
    void string(std::string_view utf8);
    void string(const QString &text);
    void value(const Json &value);

private:
    void separate(); // text: a comma unless this is the first item or follows a key
    Json &slot();    // tree: where the next value goes

    std::string *m_text = nullptr;
    Json *m_root = nullptr;
    std::vector<Json *> m_open;
    std::string m_key;
};

} // namespace record
