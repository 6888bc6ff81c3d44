/*
 * Maps a proxy selection to JSON under the kebab-case keys "group-name" and "proxy-name"; neither
 * key is marked Required.
 */
#include "models/change_proxy_params.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

constexpr record::Field kChangeProxyParamsFields[] = {
    TAVRIX_FIELD(ChangeProxyParams, groupName, "group-name"),
    TAVRIX_FIELD(ChangeProxyParams, proxyName, "proxy-name"),
};
constexpr record::Table kChangeProxyParamsTable{"ChangeProxyParams", kChangeProxyParamsFields};

TAVRIX_RECORD_DEFINE(ChangeProxyParams, kChangeProxyParamsTable)
