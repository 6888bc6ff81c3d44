#pragma once

#include "models/json_fields.h"
#include "models/ordered_map.h"

#include <QString>

// A whole configuration pushed to the core, with the proxy selected in each group.
struct SetupParams {
    Json config = Json::object();
    OrderedMap<QString> selectedMap;
    QString testUrl;

    bool operator==(const SetupParams &) const = default;
    QString toString() const;
};

Json toJson(const SetupParams &params);
