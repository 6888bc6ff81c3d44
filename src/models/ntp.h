#pragma once

#include "models/json_fields.h"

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

Json toJson(const Ntp &ntp);
template <> Ntp fromJson<Ntp>(const Json &json);
