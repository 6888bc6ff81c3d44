#pragma once

#include "models/record/json_text_shape.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

using Json = nlohmann::ordered_json;

// A JSON value of the wrong kind for the field that reads it.
class JsonTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace record {

// A read-only view of one JSON value, either a node of an ordered tree or an element of a
// parsed document (JsonDocument). Records read through it, so one reader serves both; the
// view stays valid while its tree or document does.
class JsonValue {
public:
    enum class Kind : std::uint8_t { Null, Bool, Int, Unsigned, Float, String, Array, Object };

    JsonValue() = default; // an absent value
    explicit JsonValue(const Json &tree)
        : m_tree(&tree)
    {
    }

    bool absent() const { return !m_tree && !m_document; }
    // Neither absent nor null.
    bool present() const { return !absent() && kind() != Kind::Null; }
    Kind kind() const;
    bool isObject() const { return kind() == Kind::Object; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isString() const { return kind() == Kind::String; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isNumber() const;
    // The kind's name as the tree gives it ("string", "number", ...), for messages.
    const char *typeName() const;

    bool boolean() const;
    std::int64_t int64() const;   // Kind::Int
    std::uint64_t uint64() const; // Kind::Unsigned
    double number() const;        // any number
    std::string_view string() const;
    std::size_t size() const; // elements of an array or members of an object

    // The member under key (the last one if the key is given twice), or an absent value.
    JsonValue find(std::string_view key) const;

    template <typename F> void forEachItem(F &&visit) const
    {
        visitItems(
            [](void *f, JsonValue item) { (*static_cast<std::remove_reference_t<F> *>(f))(item); },
            &visit);
    }
    template <typename F> void forEachMember(F &&visit) const
    {
        visitMembers(
            [](void *f, std::string_view key, JsonValue value) {
                (*static_cast<std::remove_reference_t<F> *>(f))(key, value);
            },
            &visit);
    }

    Json tree() const;        // a copy as an ordered tree
    std::string dump() const; // compact JSON text

private:
    friend class JsonDocument;
    void visitItems(void (*visit)(void *, JsonValue), void *context) const;
    void visitMembers(void (*visit)(void *, std::string_view, JsonValue), void *context) const;

    const Json *m_tree = nullptr;
    const void *m_document = nullptr; // an element of a parsed document: document and tape index
    std::size_t m_index = 0;
};

// Parses JSON text into a document whose root reads through JsonValue without building a
// tree. Keeps its buffers for the next text. Text that does not parse fails with the
// tree parser's parse_error.
class JsonDocument {
public:
    JsonDocument();
    ~JsonDocument();
    JsonDocument(const JsonDocument &) = delete;
    JsonDocument &operator=(const JsonDocument &) = delete;

    // The root of `text`, valid until the next parse or the document's end.
    JsonValue parse(std::string_view text);
    // The same, for a caller that has read the text's shape already (shapeOf(text)).
    JsonValue parse(std::string_view text, const JsonTextShape &shape);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Fails the read with "type '<kind>' is not a subtype of type '<expected>'".
[[noreturn]] void typeError(const char *expected, const JsonValue &value);

} // namespace record
