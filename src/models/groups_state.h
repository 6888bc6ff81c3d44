#pragma once

#include "models/group.h"
#include "models/record_string.h"

#include <QString>

#include <vector>

// The proxy groups the proxies page and the tray may show.
struct GroupsState {
    std::vector<Group> value;

    bool operator==(const GroupsState &) const = default;
    QString toString() const { return RecordString("GroupsState").field("value", value).str(); }
};
