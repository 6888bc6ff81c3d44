#pragma once

#include "models/record/record_header.h"

#include <QString>

// The core's NTP time service, in the core's kebab-case keys.
struct Ntp {
    bool enable = true;
    bool writeToSystem = false;
    QString server = QStringLiteral("ntp.aliyun.com");
    int port = 123;
    int interval = 60;

    bool operator==(const Ntp &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(Ntp);
