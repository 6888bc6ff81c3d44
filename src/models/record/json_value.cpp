/*
 * Gives one read-only view over two kinds of JSON storage: a node of an ordered tree, or a
 * simdjson element kept as a document pointer and an index. JsonDocument::parse checks the
 * nesting, tries simdjson, and hands refused text to the tree reader; either way the root comes
 * back as a JsonValue. The accessors look at m_tree first and otherwise rebuild the element from
 * its two words. Callers check kind() before reading a value, because the element branches do not
 * look at simdjson's error.
 */
#include "models/record/json_value.h"

#include "models/record/json_limits.h"
#include "models/record/json_tree_reader.h"
#include "models/record/member_index.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <simdjson.h>
#include <type_traits>

namespace record {

namespace {
using Element = simdjson::dom::element;
using Type = simdjson::dom::element_type;

// An element is its document and its tape index; the view keeps those two words.
struct RawElement {
    const void *document;
    std::size_t index;
};
// The memcpy calls below move an element's bytes to and from RawElement, which needs equal sizes
// and a trivially copyable type; a library change to either stops the build here.
static_assert(sizeof(Element) == sizeof(RawElement) && std::is_trivially_copyable_v<Element>);

Element elementOf(const void *document, std::size_t index)
{
    const RawElement raw{document, index};
    Element element;
    std::memcpy(static_cast<void *>(&element), &raw, sizeof raw);
    return element;
}

// Copies, not references into the temporary results.
simdjson::dom::array arrayOf(Element element)
{
    simdjson::dom::array array = element.get_array().value_unsafe();
    return array;
}

simdjson::dom::object objectOf(Element element)
{
    simdjson::dom::object object = element.get_object().value_unsafe();
    return object;
}

RawElement rawOf(Element element)
{
    RawElement raw;
    std::memcpy(&raw, static_cast<const void *>(&element), sizeof raw);
    return raw;
}

// Recurses through treeOfObject and its own array loop, one level of nesting at a time; the depth
// check in JsonDocument::parse keeps that bounded.
Json treeOf(Element element);

// A key given twice keeps its first place and its last value, as the tree parser does.
Json treeOfObject(simdjson::dom::object object)
{
    Json out = Json::object();
    out.get_ref<Json::object_t &>().reserve(object.size());
    MemberIndex members;
    for (const auto field : object)
        members.set(out, std::string(field.key), treeOf(field.value));
    return out;
}

Json treeOf(Element element)
{
    switch (element.type()) {
    case Type::OBJECT:
        return treeOfObject(objectOf(element));
    case Type::ARRAY: {
        Json out = Json::array();
        auto &items = out.get_ref<Json::array_t &>();
        const auto array = arrayOf(element);
        items.reserve(array.size());
        for (const auto item : array)
            items.push_back(treeOf(item));
        return out;
    }
    case Type::STRING:
        return Json(std::string(element.get_string().value_unsafe()));
    case Type::INT64: {
        const std::int64_t value = element.get_int64().value_unsafe();
        // simdjson gives 5 as INT64, while a parsed tree stores it as unsigned; converting here
        // keeps 5 unsigned and -5 signed in both.
        if (value >= 0)
            return Json(static_cast<std::uint64_t>(value));
        return Json(value);
    }
    case Type::UINT64:
        return Json(element.get_uint64().value_unsafe());
    case Type::DOUBLE:
        return Json(element.get_double().value_unsafe());
    case Type::BOOL:
        return Json(element.get_bool().value_unsafe());
    case Type::NULL_VALUE:
        break;
    }
    return Json();
}

// In a tree, Int means signed storage, not a negative number: a 5 written with JsonWriter::integer
// reads as Int, a 5 read from text as Unsigned. Binary and discarded values fall to Null.
JsonValue::Kind kindOf(const Json &tree)
{
    using K = JsonValue::Kind;
    switch (tree.type()) {
    case Json::value_t::boolean:
        return K::Bool;
    case Json::value_t::number_integer:
        return K::Int;
    case Json::value_t::number_unsigned:
        return K::Unsigned;
    case Json::value_t::number_float:
        return K::Float;
    case Json::value_t::string:
        return K::String;
    case Json::value_t::array:
        return K::Array;
    case Json::value_t::object:
        return K::Object;
    default:
        return K::Null;
    }
}

JsonValue::Kind kindOf(Element element)
{
    using K = JsonValue::Kind;
    switch (element.type()) {
    case Type::BOOL:
        return K::Bool;
    case Type::INT64:
        // Non-negative integers are unsigned, as in a parsed tree.
        return element.get_int64().value_unsafe() >= 0 ? K::Unsigned : K::Int;
    case Type::UINT64:
        return K::Unsigned;
    case Type::DOUBLE:
        return K::Float;
    case Type::STRING:
        return K::String;
    case Type::ARRAY:
        return K::Array;
    case Type::OBJECT:
        return K::Object;
    case Type::NULL_VALUE:
        break;
    }
    return K::Null;
}
} // namespace

// An absent value reports Null as well, so only absent() tells it from a JSON null.
JsonValue::Kind JsonValue::kind() const
{
    if (m_tree)
        return kindOf(*m_tree);
    if (m_document)
        return kindOf(elementOf(m_document, m_index));
    return Kind::Null;
}

bool JsonValue::isNumber() const
{
    const Kind k = kind();
    return k == Kind::Int || k == Kind::Unsigned || k == Kind::Float;
}

const char *JsonValue::typeName() const
{
    switch (kind()) {
    case Kind::Null:
        return "null";
    case Kind::Bool:
        return "boolean";
    case Kind::Int:
    case Kind::Unsigned:
    case Kind::Float:
        return "number";
    case Kind::String:
        return "string";
    case Kind::Array:
        return "array";
    case Kind::Object:
        return "object";
    }
    return "null";
}

// The caller must have seen Kind::Bool first. As in the accessors down to visitMembers, the value
// must not be absent, because with no tree the document pointer is used as it is.
bool JsonValue::boolean() const
{
    if (m_tree)
        return m_tree->get<bool>();
    return elementOf(m_document, m_index).get_bool().value_unsafe();
}

std::int64_t JsonValue::int64() const
{
    if (m_tree)
        return m_tree->get<std::int64_t>();
    return elementOf(m_document, m_index).get_int64().value_unsafe();
}

std::uint64_t JsonValue::uint64() const
{
    if (m_tree)
        return m_tree->get<std::uint64_t>();
    const Element element = elementOf(m_document, m_index);
    // Kind::Unsigned covers two element types: 7 is INT64, while 9223372036854775808, one past the
    // signed range, is UINT64.
    if (element.type() == Type::INT64)
        return static_cast<std::uint64_t>(element.get_int64().value_unsafe());
    return element.get_uint64().value_unsafe();
}

double JsonValue::number() const
{
    if (m_tree)
        return m_tree->get<double>();
    const Element element = elementOf(m_document, m_index);
    // Integers beyond 2^53 may be rounded: 9007199254740993 comes back as 9007199254740992.
    switch (element.type()) {
    case Type::INT64:
        return static_cast<double>(element.get_int64().value_unsafe());
    case Type::UINT64:
        return static_cast<double>(element.get_uint64().value_unsafe());
    default:
        return element.get_double().value_unsafe();
    }
}

// No copy is made: the view points into the tree's string or the parser's string buffer and lasts
// only as long as that storage.
std::string_view JsonValue::string() const
{
    if (m_tree)
        return m_tree->get_ref<const std::string &>();
    return elementOf(m_document, m_index).get_string().value_unsafe();
}

// Meant for arrays and objects; a number gives 0 from a document but 1 from a tree. Repeated keys
// count separately in a document: {"a":1,"a":2} has size 2 there and 1 as a tree.
std::size_t JsonValue::size() const
{
    if (m_tree)
        return m_tree->size();
    const Element element = elementOf(m_document, m_index);
    if (element.type() == Type::ARRAY)
        return arrayOf(element).size();
    if (element.type() == Type::OBJECT)
        return objectOf(element).size();
    return 0;
}

JsonValue JsonValue::find(std::string_view key) const
{
    JsonValue found;
    if (m_tree) {
        if (!m_tree->is_object())
            return found;
        for (const auto &[name, value] : m_tree->get_ref<const Json::object_t &>()) {
            if (name == key) {
                found.m_tree = &value;
                break; // a tree holds each key once
            }
        }
        return found;
    }
    const Element element = elementOf(m_document, m_index);
    if (element.type() != Type::OBJECT)
        return found;
    const auto object = objectOf(element);
    // No early exit here: with {"a":1,"a":2} the later match overwrites the first, giving 2 as
    // treeOf would.
    for (const auto field : object) {
        if (field.key == key) {
            const RawElement raw = rawOf(field.value);
            found.m_document = raw.document;
            found.m_index = raw.index;
        }
    }
    return found;
}

// The callable travels as a function pointer and a context, so forEachItem can be a header
// template while the JSON libraries are needed only here.
void JsonValue::visitItems(void (*visit)(void *, JsonValue), void *context) const
{
    if (m_tree) {
        for (const auto &item : m_tree->get_ref<const Json::array_t &>())
            visit(context, JsonValue(item));
        return;
    }
    const auto array = arrayOf(elementOf(m_document, m_index));
    for (const auto item : array) {
        const RawElement raw = rawOf(item);
        JsonValue value;
        value.m_document = raw.document;
        value.m_index = raw.index;
        visit(context, value);
    }
}

// A document visits a repeated key at each occurrence, in text order, so a visitor that assigns by
// key ends with the last value, the one a tree holds.
void JsonValue::visitMembers(void (*visit)(void *, std::string_view, JsonValue),
                             void *context) const
{
    if (m_tree) {
        for (const auto &[key, value] : m_tree->get_ref<const Json::object_t &>())
            visit(context, key, JsonValue(value));
        return;
    }
    const auto object = objectOf(elementOf(m_document, m_index));
    for (const auto field : object) {
        const RawElement raw = rawOf(field.value);
        JsonValue value;
        value.m_document = raw.document;
        value.m_index = raw.index;
        visit(context, field.key, value);
    }
}

// A deep copy, so the result outlives the view's storage; an absent value becomes null.
Json JsonValue::tree() const
{
    if (m_tree)
        return *m_tree;
    if (m_document)
        return treeOf(elementOf(m_document, m_index));
    return Json();
}

std::string JsonValue::dump() const
{
    return tree().dump();
}

// (The implicit destructor is noexcept; clang-tidy counts the allocation inside the JSON value's
// destructor against it.)
struct JsonDocument::State { // NOLINT(bugprone-exception-escape)
    simdjson::dom::parser parser;
    std::string padded;
    Json refused; // text the fast parser refuses goes through the tree parser
};

JsonDocument::JsonDocument()
    : m_state(std::make_unique<State>())
{
}

JsonDocument::~JsonDocument() = default;

namespace {
// Throws the error type that malformed text gives. Offsets count from 0 and the reported byte from
// 1: for 513 opening brackets in a row, tooDeepAt is 512 and the error names byte 513.
void refuseDeepNesting(const JsonTextShape &shape)
{
    const std::size_t at = shape.tooDeepAt;
    if (at != std::string_view::npos)
        throw Json::parse_error::create(101, at + 1,
                                        "syntax error: nesting deeper than " +
                                            std::to_string(kMaxJsonDepth) + " levels",
                                        nullptr);
}
} // namespace

JsonValue JsonDocument::parse(std::string_view text)
{
    return parse(text, shapeOf(text));
}

// The shape must be that of this same text, as the nesting check relies on it alone; that check
// runs before either parser sees the text.
JsonValue JsonDocument::parse(std::string_view text, const JsonTextShape &shape)
{
    refuseDeepNesting(shape);
    auto &padded = m_state->padded;
    padded.assign(text);
    padded.append(simdjson::SIMDJSON_PADDING, '\0'); // the parser reads past the end
    // The length leaves the padding out, and false tells simdjson not to make a padded copy of its
    // own.
    const auto document = m_state->parser.parse(padded.data(), text.size(), false);
    if (document.error() != simdjson::SUCCESS) {
        // Refused text either fails here with the tree reader's parse_error or still reads:
        // 18446744073709551616, one past the unsigned range, becomes a double. The tree is kept in
        // the state because the returned view points at it.
        m_state->refused = readJsonTree(text);
        return JsonValue(m_state->refused);
    }
    const RawElement raw = rawOf(document.value_unsafe());
    JsonValue root;
    root.m_document = raw.document;
    root.m_index = raw.index;
    return root;
}

// For a string field given 5, the message is "type 'number' is not a subtype of type 'string'".
void typeError(const char *expected, const JsonValue &value)
{
    throw JsonTypeError(std::string("type '") + value.typeName() + "' is not a subtype of type '" +
                        expected + "'");
}

} // namespace record
