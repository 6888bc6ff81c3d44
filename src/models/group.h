#pragma once

#include "enum/enums.h"
#include "models/proxy.h"
#include "models/record/record_header.h"

#include <QString>

#include <optional>
#include <vector>

// One proxy group as the core reports it, with its members.
struct Group {
    GroupType type = GroupType::Selector;
    ProxyList all;
    std::optional<QString> now;
    std::optional<bool> hidden;
    std::optional<QString> testUrl;
    QString icon;
    QString name;

    // The name to show as the group's selection. `proposal` is the selection the current
    // profile remembers for the group, or empty.
    QString currentSelectedName(const QString &proposal) const;

    bool operator==(const Group &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(Group);

// The first group called `name`, or null.
const Group *findGroup(const std::vector<Group> &groups, const QString &name);
