// A profile's pattern (the input's first line) matched against names and renaming them (the
// lines after it), as the core builds a group or a provider's override: within the engine's
// limits, a result no longer than the bound of a name, and the same answer whether the names
// are first searched for the texts every match needs or not (a callout at the pattern's start
// leaves them unread).
#include "fuzz_support.h"
#include "pattern/name_pattern.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::size_t end = input.find('\n');
    pattern::NamePattern pattern(input.substr(0, end));
    pattern::NamePattern unread("(?C)" + std::string(input.substr(0, end)));
    if (end == std::string_view::npos)
        return 0;
    input.remove_prefix(end + 1);
    for (std::size_t at = 0; at <= input.size();) {
        const std::size_t next = std::min(input.find('\n', at), input.size());
        const std::string_view name = input.substr(at, next - at);
        const std::optional<bool> matched = pattern.matches(name);
        const std::optional<bool> engine = unread.matches(name);
        if (pattern.ok() && unread.ok() && matched && engine && *matched != *engine)
            std::abort();
        const std::string renamed =
            pattern.replaceAll(name, "<$1${name}$$>", pattern::kNameBytes).value_or(std::string());
        // Stopped past the bound: at most the text before one match and its
        // expansion beyond it.
        if (renamed.size() > pattern::kNameBytes + 3 * name.size() + 16)
            std::abort();
        at = next + 1;
    }
    return 0;
}
