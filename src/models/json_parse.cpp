#include "models/json_parse.h"

#include <simdjson.h>
#include <string>
#include <unordered_map>

namespace {
// Past this many keys a key given twice is found through a hash table.
constexpr std::size_t kLinearKeySearch = 16;

Json convert(simdjson::dom::element element);

Json convertObject(simdjson::dom::object object)
{
    Json out = Json::object();
    auto &fields = out.get_ref<Json::object_t &>();
    fields.reserve(object.size());
    std::unordered_map<std::string_view, std::size_t> index;
    const bool hashed = object.size() > kLinearKeySearch;
    for (const auto field : object) {
        std::size_t existing = fields.size();
        if (hashed) {
            const auto [it, added] = index.emplace(field.key, fields.size());
            if (!added)
                existing = it->second;
        } else {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if ((fields.begin() + static_cast<std::ptrdiff_t>(i))->first == field.key) {
                    existing = i;
                    break;
                }
            }
        }
        if (existing < fields.size())
            (fields.begin() + static_cast<std::ptrdiff_t>(existing))->second = convert(field.value);
        else
            fields.emplace_back(std::string(field.key), convert(field.value));
    }
    return out;
}

Json convert(simdjson::dom::element element)
{
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
    case Type::OBJECT:
        return convertObject(element.get_object().value_unsafe());
    case Type::ARRAY: {
        Json out = Json::array();
        auto &items = out.get_ref<Json::array_t &>();
        const auto array = element.get_array().value_unsafe();
        items.reserve(array.size());
        for (const auto item : array)
            items.push_back(convert(item));
        return out;
    }
    case Type::STRING:
        return Json(std::string(element.get_string().value_unsafe()));
    case Type::INT64: {
        const std::int64_t value = element.get_int64().value_unsafe();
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

Json parseWith(simdjson::dom::parser &parser, std::string &padded, std::string_view text)
{
    padded.assign(text);
    padded.append(simdjson::SIMDJSON_PADDING, '\0'); // the fast parser reads past the end
    const auto document = parser.parse(padded.data(), text.size(), false);
    if (document.error() != simdjson::SUCCESS)
        return Json::parse(text.begin(), text.end());
    return convert(document.value_unsafe());
}

// Buffers grown for a text larger than this are not kept for the next one.
constexpr std::size_t kRetainedCapacity = 1 << 20;
} // namespace

struct JsonParser::State {
    simdjson::dom::parser parser;
    std::string padded;
};

JsonParser::JsonParser()
    : m_state(std::make_unique<State>())
{
}

JsonParser::~JsonParser() = default;

Json JsonParser::parse(std::string_view text)
{
    if (text.size() > kRetainedCapacity)
        return parseJson(text);
    return parseWith(m_state->parser, m_state->padded, text);
}

Json parseJson(std::string_view text)
{
    simdjson::dom::parser parser;
    std::string padded;
    return parseWith(parser, padded, text);
}
