#pragma once

#include "enum/enums.h"
#include "models/record/json_box.h"
#include "models/record/record_header.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// A proxy group in the form of the core's configuration file. The reader is lenient at the
// numeric, flag and list keys (see proxy_group.cpp); "type" uses the core's names.
struct ProxyGroup {
    QString name;
    GroupType type = GroupType::Selector;
    std::optional<QStringList> proxies;
    std::optional<QStringList> use;
    std::optional<std::int64_t> interval;
    std::optional<bool> lazy;
    std::optional<QString> url;
    std::optional<std::int64_t> timeout;
    std::optional<std::int64_t> maxFailedTimes;
    std::optional<QString> filter;
    std::optional<QString> excludeFilter;
    std::optional<QString> excludeType;
    std::optional<record::JsonBox> expectedStatus; // carried exactly as read, text or number
    std::optional<bool> hidden;
    std::optional<QString> icon;

    bool operator==(const ProxyGroup &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(ProxyGroup);

// The lenient readers of the group's keys; each gives nothing instead of failing.
namespace lenient {
// A list keeps its text elements and drops the others; any other value gives nothing.
std::optional<QStringList> stringList(record::JsonValue value);
// A number truncated toward zero, or a text that spells an integer (see parseIntText).
std::optional<std::int64_t> integer(record::JsonValue value);
// A boolean, or the text "true"/"false" in any letter case (no white space allowed).
std::optional<bool> boolean(record::JsonValue value);
} // namespace lenient
