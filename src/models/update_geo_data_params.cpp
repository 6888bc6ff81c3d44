#include "models/update_geo_data_params.h"

#include "models/record_string.h"

Json toJson(const UpdateGeoDataParams &params)
{
    return Json{{"geo-type", writeValue(params.geoType)}, {"geo-name", writeValue(params.geoName)}};
}

QString UpdateGeoDataParams::toString() const
{
    return RecordString("UpdateGeoDataParams")
        .field("geoType", geoType)
        .field("geoName", geoName)
        .str();
}
