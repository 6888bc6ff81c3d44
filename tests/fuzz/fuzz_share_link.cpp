// Share links, one per line, read into proxy entries with one name table as a list is.
#include "common/profiles/subscription_converter.h"
#include "fuzz_support.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    SubscriptionConverter::NameTable names;
    const QString text = QString::fromUtf8(fuzz::bytesOf(data, size));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (const auto entry = SubscriptionConverter::parseLink(line, names))
            (void)entry->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
    return 0;
}
