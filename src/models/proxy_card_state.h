#pragma once

#include "models/record_string.h"

#include <QString>

#include <optional>

// A proxy card: the proxy it finally stands for and the test URL of the innermost group.
struct ProxyCardState {
    QString proxyName;
    std::optional<QString> testUrl;

    bool operator==(const ProxyCardState &) const = default;
    QString toString() const
    {
        return RecordString("ProxyCardState")
            .field("proxyName", proxyName)
            .field("testUrl", testUrl)
            .str();
    }
};
