/*
 * Plain value compared field by field. The bypass list compares in order, so the same entries in
 * another order make a different state, and toString lists each field by hand.
 */
#pragma once

#include "models/record_string.h"

#include <QString>
#include <QStringList>

// Input of the system-proxy manager. `bassDomain` is the bypass list.
struct ProxyState {
    bool isStart = false;
    bool systemProxy = false;
    QStringList bassDomain;
    int port = 0;

    bool operator==(const ProxyState &) const = default;
    QString toString() const
    {
        return RecordString("ProxyState")
            .field("isStart", isStart)
            .field("systemProxy", systemProxy)
            .field("bassDomain", bassDomain)
            .field("port", port)
            .str();
    }
};
