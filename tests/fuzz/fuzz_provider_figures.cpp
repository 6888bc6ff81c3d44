// A provider as the core reports it (JSON), read into the record the providers sheet shows,
// and the sheet's figures made from it: used traffic (upload + download), the total, and the
// usage text. Also the subscription figures of a download's "subscription-userinfo" header.
#include "fuzz_support.h"
#include "models/external_provider.h"
#include "models/json_parse.h"
#include "models/record/codec.h"
#include "models/subscription_info.h"

#include <exception>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    (void)SubscriptionInfo::formHString(QString::fromUtf8(bytes)).usageText();
    try {
        const Json json = parseJson(std::string_view(bytes.constData(), bytes.size()));
        if (!json.is_object())
            return 0;
        const ExternalProvider provider = fromJson<ExternalProvider>(json);
        if (provider.subscriptionInfo)
            (void)provider.subscriptionInfo->usageText();
    } catch (const std::exception &) {
        // Refused input: what the sheet does with a provider it cannot read.
    }
    return 0;
}
