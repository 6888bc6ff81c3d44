#include "models/change_proxy_params.h"

#include "models/record_string.h"

Json toJson(const ChangeProxyParams &params)
{
    return Json{{"group-name", writeValue(params.groupName)},
                {"proxy-name", writeValue(params.proxyName)}};
}

QString ChangeProxyParams::toString() const
{
    return RecordString("ChangeProxyParams")
        .field("groupName", groupName)
        .field("proxyName", proxyName)
        .str();
}
