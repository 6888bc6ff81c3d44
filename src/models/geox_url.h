/*
 * Holds one download address per geodata file, each with a working default, so a configuration
 * that names only some of them still has a full set.
 */
#pragma once

#include "models/record/record_header.h"

#include <QString>

// Where the core downloads its four geodata files.
struct GeoXUrl {
    // The adjacent literals join into one address, so the slash that ends the first piece must
    // stay.
    QString mmdb =
        QStringLiteral("https://testingcf.jsdelivr.net/gh/MetaCubeX/meta-rules-dat@release/"
                       "Country-only-cn-private.mmdb");
    QString asn = QStringLiteral(
        "https://testingcf.jsdelivr.net/gh/MetaCubeX/meta-rules-dat@release/Country-asn.mmdb");
    QString geoip = QStringLiteral("https://testingcf.jsdelivr.net/gh/MetaCubeX/"
                                   "meta-rules-dat@release/geoip-only-cn-private.dat");
    QString geosite = QStringLiteral(
        "https://testingcf.jsdelivr.net/gh/MetaCubeX/meta-rules-dat@release/geosite.dat");

    bool operator==(const GeoXUrl &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(GeoXUrl);
