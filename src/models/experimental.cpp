#include "models/experimental.h"

#include "models/record_string.h"

QString Experimental::toString() const
{
    return RecordString("Experimental")
        .field("quicGoDisableGso", quicGoDisableGso)
        .field("quicGoDisableEcn", quicGoDisableEcn)
        .field("dialerIp4pConvert", dialerIp4pConvert)
        .str();
}

Json toJson(const Experimental &experimental)
{
    return JsonObjectWriter(3)
        .field("quic-go-disable-gso", experimental.quicGoDisableGso)
        .field("quic-go-disable-ecn", experimental.quicGoDisableEcn)
        .field("dialer-ip4p-convert", experimental.dialerIp4pConvert)
        .take();
}

template <> Experimental fromJson<Experimental>(const Json &json)
{
    requireObject(json);
    const Experimental d;
    Experimental e;
    e.quicGoDisableGso = readField(json, "quic-go-disable-gso", d.quicGoDisableGso);
    e.quicGoDisableEcn = readField(json, "quic-go-disable-ecn", d.quicGoDisableEcn);
    e.dialerIp4pConvert = readField(json, "dialer-ip4p-convert", d.dialerIp4pConvert);
    return e;
}
