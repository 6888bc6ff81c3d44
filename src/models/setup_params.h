#pragma once

#include "models/ordered_map.h"
#include "models/record/json_box.h"
#include "models/record/record_header.h"

#include <QString>

// A whole configuration pushed to the core, with the proxy selected in each group.
struct SetupParams {
    record::JsonBox config = record::JsonBox::emptyObject();
    OrderedMap<QString> selectedMap;
    QString testUrl;

    bool operator==(const SetupParams &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(SetupParams);
