/*
 * Maps the two texts of a geodata update request to their kebab-case JSON keys; neither is marked
 * Required, unlike the id of a tunnel entry.
 */
#include "models/update_geo_data_params.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

constexpr record::Field kUpdateGeoDataParamsFields[] = {
    TAVRIX_FIELD(UpdateGeoDataParams, geoType, "geo-type"),
    TAVRIX_FIELD(UpdateGeoDataParams, geoName, "geo-name"),
};
constexpr record::Table kUpdateGeoDataParamsTable{"UpdateGeoDataParams",
                                                  kUpdateGeoDataParamsFields};

TAVRIX_RECORD_DEFINE(UpdateGeoDataParams, kUpdateGeoDataParamsTable)
