#pragma once

#include "models/record/record_header.h"

#include <QList>
#include <QString>

#include <optional>

// One member of a proxy group; `type` is the core's own type word.
struct Proxy {
    QString name;
    QString type;
    std::optional<QString> now;

    bool operator==(const Proxy &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(Proxy);

// A group's members. Implicitly shared: the groups are copied into every state that shows
// them, and a large profile has tens of thousands of members, so the copies share one list
// (read them through const access, which never detaches).
using ProxyList = QList<Proxy>;
