#pragma once

#include "models/callback.h"
#include "models/record_string.h"

#include <QString>

#include <optional>

// One field of an add or edit dialog. The validator returns an error text, or nothing when
// the entered text is acceptable.
struct Field {
    QString label;
    QString value;
    Callback<std::optional<QString>(const QString &)> validator;

    bool operator==(const Field &) const = default;
    QString toString() const
    {
        return RecordString("Field")
            .field("label", label)
            .field("value", value)
            .field("validator", bool(validator))
            .str();
    }
};
