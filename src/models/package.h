#pragma once

#include "models/record_string.h"

#include <QString>

// An installed application, for per-application access control of the mobile VPN. Nothing
// on the desktop fills the list that holds these.
struct Package {
    QString packageName;
    QString label;

    bool operator==(const Package &) const = default;
    QString toString() const
    {
        return RecordString("Package")
            .field("packageName", packageName)
            .field("label", label)
            .str();
    }
};
