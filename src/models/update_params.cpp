#include "models/update_params.h"

#include "models/record_string.h"

Json toJson(const UpdateParams &p)
{
    return Json{{"tun", toJson(p.tun)},
                {"mixed-port", p.mixedPort},
                {"allow-lan", p.allowLan},
                {"find-process-mode", writeValue(p.findProcessMode)},
                {"mode", writeValue(p.mode)},
                {"log-level", writeValue(p.logLevel)},
                {"ipv6", p.ipv6},
                {"tcp-concurrent", p.tcpConcurrent},
                {"external-controller", writeValue(p.externalController)},
                {"unified-delay", p.unifiedDelay}};
}

QString UpdateParams::toString() const
{
    return RecordString("UpdateParams")
        .field("tun", tun)
        .field("mixedPort", mixedPort)
        .field("allowLan", allowLan)
        .field("findProcessMode", findProcessMode)
        .field("mode", mode)
        .field("logLevel", logLevel)
        .field("ipv6", ipv6)
        .field("tcpConcurrent", tcpConcurrent)
        .field("externalController", externalController)
        .field("unifiedDelay", unifiedDelay)
        .str();
}
