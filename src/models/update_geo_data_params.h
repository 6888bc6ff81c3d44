#pragma once

#include "models/record/record_header.h"

#include <QString>

// Updates one geodata file: its kind ("GeoIp", "GeoSite", "MMDB", "ASN") and file name.
struct UpdateGeoDataParams {
    QString geoType;
    QString geoName;

    bool operator==(const UpdateGeoDataParams &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(UpdateGeoDataParams);
