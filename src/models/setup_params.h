#pragma once

#include "models/json_fields.h"

#include <QString>

#include <map>

// A whole configuration pushed to the core, with the proxy selected in each group.
struct SetupParams {
    Json config = Json::object();
    std::map<QString, QString> selectedMap;
    QString testUrl;

    bool operator==(const SetupParams &) const = default;
    QString toString() const;
};

Json toJson(const SetupParams &params);
