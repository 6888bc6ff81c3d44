// JSON text as the application reads panel replies, remote documents and the core's answers,
// and as the core reads JSON profiles: both must give the tree the reference parser gives
// (compared without key order) and refuse what it refuses, past the nesting limit aside.
// Inputs may be expanded (fuzz::expanded) into large texts.
#include "fuzz_support.h"
#include "json_text.h"
#include "models/json_parse.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <optional>

namespace {

// What the reference parser makes of the text, or nothing when it refuses it.
std::optional<nlohmann::json> reference(const std::string &text)
{
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception &) {
        return std::nullopt;
    }
}

bool tooDeep(const Json::parse_error &error)
{
    return std::string_view(error.what()).find("nesting deeper than") != std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text =
        fuzz::expanded(std::string_view(reinterpret_cast<const char *>(data), size));
    std::optional<Json> app;
    bool refusedAsTooDeep = false;
    try {
        app = parseJson(text);
    } catch (const Json::parse_error &error) {
        refusedAsTooDeep = tooDeep(error);
    }
    const Json core = pelmo::parseJsonText(text);
    if (app.has_value() == core.is_discarded() || (app && *app != core))
        std::abort(); // the two sides read the text differently
    if (refusedAsTooDeep)
        return 0;
    const std::optional<nlohmann::json> expected = reference(text);
    if (app.has_value() != expected.has_value())
        std::abort(); // one refuses what the other reads
    if (app && nlohmann::json::parse(app->dump()) != *expected)
        std::abort(); // a different tree
    return 0;
}
