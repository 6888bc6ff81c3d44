/*
 * Holds one banner message and its text form, which shows the duration in milliseconds and the
 * callback as present or not.
 */
#pragma once

#include "models/callback.h"
#include "models/record_string.h"

#include <QString>

#include <chrono>
#include <optional>

// One transient message of the banner queue, with an optional action button.
struct CommonMessage {
    QString id;
    QString text;
    std::chrono::milliseconds duration{3000};
    Callback<void()> onAction;
    std::optional<QString> actionLabel;

    // Messages with equal texts still differ when their onAction callbacks were made separately,
    // since Callback compares by identity.
    bool operator==(const CommonMessage &) const = default;
    QString toString() const
    {
        return RecordString("CommonMessage")
            .field("id", id)
            .field("text", text)
            .field("duration", static_cast<qint64>(duration.count()))
            .field("onAction", bool(onAction))
            .field("actionLabel", actionLabel)
            .str();
    }
};
