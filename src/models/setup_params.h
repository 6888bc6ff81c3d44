#pragma once

#include "models/ordered_map.h"
#include "models/record/json_box.h"
#include "models/record/record_header.h"

#include <QByteArray>
#include <QString>

#include <string_view>

// A whole configuration pushed to the core, with the proxy selected in each group.
struct SetupParams {
    record::JsonBox config = record::JsonBox::emptyObject();
    OrderedMap<QString> selectedMap;
    QString testUrl;

    bool operator==(const SetupParams &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(SetupParams);

// A SetupParams kept as compressed JSON text: a whole configuration of a large profile takes
// megabytes as a tree and a small fraction of that packed, and a kept one is only read back
// to roll a refused setup back. Packing the same params gives the same bytes.
class PackedSetupParams {
public:
    // Any thread; takes some milliseconds for a large configuration.
    static PackedSetupParams pack(const SetupParams &params);
    // The same from the params' JSON text (record::toJsonText), when it was written anyway.
    static PackedSetupParams packText(std::string_view text);
    SetupParams unpack() const;
    // The memory the packed copy keeps, in bytes.
    qsizetype heldBytes() const { return m_packed.capacity(); }

    bool operator==(const PackedSetupParams &) const = default;

private:
    QByteArray m_packed;
};
