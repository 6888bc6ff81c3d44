/*
 * Gives Proxy its JSON and string forms; a missing or null name or type fails, a missing now does
 * not.
 */
#include "models/proxy.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

constexpr record::Field kProxyFields[] = {
    TAVRIX_FIELD(Proxy, name, "name", rules::Required),
    TAVRIX_FIELD(Proxy, type, "type", rules::Required),
    TAVRIX_FIELD(Proxy, now, "now"),
};
constexpr record::Table kProxyTable{"Proxy", kProxyFields};

TAVRIX_RECORD_DEFINE(Proxy, kProxyTable)
