/*
 * Ties the four geodata addresses to their JSON keys; none is required, so a missing key keeps the
 * default address.
 */
#include "models/geox_url.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

constexpr record::Field kGeoXUrlFields[] = {
    TAVRIX_FIELD(GeoXUrl, mmdb, "mmdb"),
    TAVRIX_FIELD(GeoXUrl, asn, "asn"),
    TAVRIX_FIELD(GeoXUrl, geoip, "geoip"),
    TAVRIX_FIELD(GeoXUrl, geosite, "geosite"),
};
constexpr record::Table kGeoXUrlTable{"GeoXUrl", kGeoXUrlFields};

TAVRIX_RECORD_DEFINE(GeoXUrl, kGeoXUrlTable)
