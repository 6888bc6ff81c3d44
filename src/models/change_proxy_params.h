#pragma once

#include "models/json_fields.h"

#include <QString>

// Selects `proxyName` in the group `groupName`.
struct ChangeProxyParams {
    QString groupName;
    QString proxyName;

    bool operator==(const ChangeProxyParams &) const = default;
    QString toString() const;
};

Json toJson(const ChangeProxyParams &params);
