// A profile as the core reads it (YAML or JSON), checked and written back as the JSON text
// it hands the application. Inputs may be expanded (fuzz::expanded) into large documents.
#include "config_document.h"
#include "fuzz_support.h"

#include <nlohmann/json.hpp>

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text =
        fuzz::expanded(std::string_view(reinterpret_cast<const char *>(data), size));
    try {
        const pelmo::Json document = pelmo::parseConfigDocument(text);
        (void)pelmo::validateConfig(document);
        (void)document.dump(-1, ' ', false, pelmo::Json::error_handler_t::replace);
    } catch (const std::exception &) {
        // A refused profile: its text is what the user is shown.
    }
    return 0;
}
