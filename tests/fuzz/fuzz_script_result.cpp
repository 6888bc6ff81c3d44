// What the script runner wrote on its standard output, read back as the configuration the
// script returned or the error it failed with.
#include "core_config/script_evaluator.h"
#include "fuzz_support.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view output(reinterpret_cast<const char *>(data), size);
    try {
        const Json result = ScriptEvaluator::readResult(output, Json{{"mode", "rule"}});
        (void)result.dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (const ScriptEvaluator::Error &) {
        // A failed script: its text is what the user is shown.
    }
    return 0;
}
