#include "models/geox_url.h"

#include "models/record_string.h"

QString GeoXUrl::toString() const
{
    return RecordString("GeoXUrl")
        .field("mmdb", mmdb)
        .field("asn", asn)
        .field("geoip", geoip)
        .field("geosite", geosite)
        .str();
}

Json toJson(const GeoXUrl &urls)
{
    return JsonObjectWriter(4)
        .field("mmdb", writeValue(urls.mmdb))
        .field("asn", writeValue(urls.asn))
        .field("geoip", writeValue(urls.geoip))
        .field("geosite", writeValue(urls.geosite))
        .take();
}

template <> GeoXUrl fromJson<GeoXUrl>(const Json &json)
{
    requireObject(json);
    const GeoXUrl d;
    GeoXUrl g;
    g.mmdb = readField(json, "mmdb", d.mmdb);
    g.asn = readField(json, "asn", d.asn);
    g.geoip = readField(json, "geoip", d.geoip);
    g.geosite = readField(json, "geosite", d.geosite);
    return g;
}
