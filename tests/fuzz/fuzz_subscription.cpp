// A subscription body as it arrives from the server, converted for the core.
#include "common/profiles/subscription_converter.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    SubscriptionConverter::normalizeSubscriptionBytes(fuzz::bytesOf(data, size));
    return 0;
}
