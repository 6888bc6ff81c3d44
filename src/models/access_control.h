#pragma once

#include "enum/enums.h"
#include "models/record/record_header.h"

#include <QString>
#include <QStringList>

// Per-application access control of the mobile VPN service; stored and sent to the core.
struct AccessControl {
    bool enable = false;
    AccessControlMode mode = AccessControlMode::rejectSelected;
    QStringList acceptList;
    QStringList rejectList;
    AccessSortType sort = AccessSortType::none;
    bool isFilterSystemApp = true;
    bool isFilterNonInternetApp = true;

    bool operator==(const AccessControl &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(AccessControl);
