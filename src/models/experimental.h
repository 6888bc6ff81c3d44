#pragma once

#include "models/json_fields.h"

#include <QString>

// Switches of the core's "experimental" section.
struct Experimental {
    bool quicGoDisableGso = true;
    bool quicGoDisableEcn = true;
    bool dialerIp4pConvert = false;

    bool operator==(const Experimental &) const = default;
    QString toString() const;
};

Json toJson(const Experimental &experimental);
template <> Experimental fromJson<Experimental>(const Json &json);
