/*
 * Holds switches for the core; the two quic-go ones are negative, so true, their default, turns
 * GSO and ECN off.
 */
#pragma once

#include "models/record/record_header.h"

#include <QString>

// Switches of the core's "experimental" section.
struct Experimental {
    bool quicGoDisableGso = true;
    bool quicGoDisableEcn = true;
    bool dialerIp4pConvert = false;

    bool operator==(const Experimental &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(Experimental);
