#include "action_line.h"

#include "json_text.h"
#include "models/record/json_string.h"

#include <nlohmann/json.hpp>

namespace pelmo {
namespace {

// "data" as the engine takes it. Requests carry null, a plain text or the JSON text of a
// parameter record; anything else is rebuilt from its own text.
Json toEngineJson(simdjson::dom::element element)
{
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
    case Type::NULL_VALUE:
        return Json();
    case Type::STRING:
        return Json(std::string(element.get_string().value_unsafe()));
    case Type::BOOL:
        return Json(element.get_bool().value_unsafe());
    default:
        return parseJsonText(simdjson::minify(element));
    }
}

} // namespace

std::optional<ActionLine> readActionLine(std::string &line, simdjson::dom::parser &parser)
{
    const std::size_t size = line.size();
    line.append(simdjson::SIMDJSON_PADDING, '\0'); // the parser reads past the end
    return readActionLine(line.data(), size, parser);
}

std::optional<ActionLine> readActionLine(const char *data, std::size_t size,
                                         simdjson::dom::parser &parser)
{
    simdjson::dom::element action;
    std::string_view methodName;
    if (parser.parse(data, size, false).get(action) || !action.is_object() ||
        action["method"].get(methodName))
        return std::nullopt;
    ActionLine out;
    out.method = std::string(methodName);
    // The id goes back exactly as it came; a request without one gets null.
    simdjson::dom::element idElement;
    if (!action["id"].get(idElement)) {
        std::string_view idText;
        if (idElement.get(idText)) {
            out.id = simdjson::minify(idElement);
        } else {
            out.id.clear();
            record::appendJsonString(out.id, idText);
        }
    }
    simdjson::dom::element dataElement;
    if (!action["data"].get(dataElement))
        out.data = toEngineJson(dataElement);
    return out;
}

} // namespace pelmo
