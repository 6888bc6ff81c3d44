/*
 * Maps a provider between JSON and ExternalProvider through one field table. The subscription
 * figures go through CoreSubscriptionInfo, which replaces only the reading and leaves writing to
 * the inherited rule, so the two directions use different key forms.
 */
#include "models/external_provider.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

namespace {
// Read in the core's capitalised form, written in the ordinary one.
struct CoreSubscriptionInfo : record::Plain {
    // Takes the place of Plain's read for this one field; the field and table descriptors stay
    // unnamed because the conversion needs only the value.
    static void read(record::JsonValue v, std::optional<SubscriptionInfo> &out,
                     const record::Field &, const record::Table &)
    {
        out = subscriptionInfoFormCore(v);
    }
};
} // namespace

constexpr record::Field kExternalProviderFields[] = {
    TAVRIX_FIELD(ExternalProvider, name, "name", rules::Required),
    TAVRIX_FIELD(ExternalProvider, type, "type", rules::Required),
    TAVRIX_FIELD(ExternalProvider, path, "path"),
    TAVRIX_FIELD(ExternalProvider, count, "count", rules::Required),
    TAVRIX_FIELD(ExternalProvider, subscriptionInfo, "subscription-info", CoreSubscriptionInfo),
    TAVRIX_FIELD(ExternalProvider, isUpdating, "isUpdating"),
    TAVRIX_FIELD(ExternalProvider, vehicleType, "vehicle-type", rules::Required),
    TAVRIX_FIELD(ExternalProvider, updateAt, "update-at", rules::Required),
};
constexpr record::Table kExternalProviderTable{"ExternalProvider", kExternalProviderFields};

TAVRIX_RECORD_DEFINE(ExternalProvider, kExternalProviderTable)
