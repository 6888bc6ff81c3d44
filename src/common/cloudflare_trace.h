#pragma once

#include "common/ip_info.h"

#include <QStringView>

// Reads the plain-text trace answer ("key=value" lines). Throws std::invalid_argument
// "invalid cloudflare trace format" when the "ip" or the "loc" line is missing.
IpInfo parseCloudflareTrace(QStringView text);
