#pragma once

#include "models/record/record_header.h"

#include <QString>

// Selects `proxyName` in the group `groupName`.
struct ChangeProxyParams {
    QString groupName;
    QString proxyName;

    bool operator==(const ChangeProxyParams &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(ChangeProxyParams);
