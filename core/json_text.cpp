#include "json_text.h"

#include <nlohmann/json.hpp>

#include <simdjson.h>
#include <string>
#include <unordered_map>

namespace pelmo {
namespace {

using Element = simdjson::dom::element;
using Type = simdjson::dom::element_type;

Json treeOf(Element element);

Json treeOfObject(simdjson::dom::object object)
{
    Json out = Json::object();
    auto &fields = static_cast<Json::object_t::Container &>(out.get_ref<Json::object_t &>());
    fields.reserve(object.size());
    // Found by a table rather than by reading every key before it (objects may be large).
    std::unordered_map<std::string_view, std::size_t> places;
    for (const auto field : object) {
        const auto [place, added] = places.emplace(field.key, fields.size());
        if (added)
            fields.emplace_back(std::string(field.key), treeOf(field.value));
        else
            fields[place->second].second = treeOf(field.value);
    }
    return out;
}

Json treeOf(Element element)
{
    switch (element.type()) {
    case Type::OBJECT:
        return treeOfObject(element.get_object().value_unsafe());
    case Type::ARRAY: {
        Json out = Json::array();
        auto &items = out.get_ref<Json::array_t &>();
        const auto array = element.get_array().value_unsafe();
        items.reserve(array.size());
        for (const auto item : array)
            items.push_back(treeOf(item));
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

} // namespace

Json parseJsonText(std::string_view text)
{
    thread_local simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (!parser.parse(text.data(), text.size()).get(root)) {
        Json tree = treeOf(root);
        // A parser grown for a very large text does not keep its buffers.
        if (parser.capacity() > (std::size_t(8) << 20))
            parser = simdjson::dom::parser();
        return tree;
    }
    return Json::parse(text, nullptr, false);
}

} // namespace pelmo
