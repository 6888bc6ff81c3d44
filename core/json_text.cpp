/*
 * Builds JSON trees from text, refusing first by an estimate of the tree's size and then by the
 * parse itself; both refusals come back as a discarded value, so a caller checks is_discarded()
 * instead of catching.
 */
#include "json_text.h"

#include "models/record/json_value.h"
#include "tree_budget.h"

#include <nlohmann/json.hpp>

namespace pelmo {

Json parseJsonText(std::string_view text)
{
    return parseJsonText(text, record::shapeOf(text));
}

Json parseJsonText(std::string_view text, const record::JsonTextShape &shape)
{
    // A document grown for a very large text does not keep its buffers.
    constexpr std::size_t kKeptBuffers = std::size_t(8) << 20;
    // One document per thread, so that parses on different threads share no buffers and need no
    // lock.
    thread_local record::JsonDocument kept;
    if (estimatedJsonTree(shape) > TreeBudget::limitFor(text.size()))
        return Json(Json::value_t::discarded);
    try {
        if (text.size() > kKeptBuffers) {
            record::JsonDocument once;
            return once.parse(text, shape).tree();
        }
        return kept.parse(text, shape).tree();
    } catch (const Json::exception &) {
        return Json(Json::value_t::discarded);
    }
}

Json decodeParams(const Json &data)
{
    if (data.is_string()) {
        auto parsed = parseJsonText(data.get_ref<const std::string &>());
        return parsed.is_discarded() ? Json() : parsed;
    }
    return data;
}

} // namespace pelmo
