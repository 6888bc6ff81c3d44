#pragma once

#include "ostrel_panel/utils/panel_record.h"

#include <QString>

#include <optional>

// What redeeming a gift card gave, from the top-level "type" and "value" of the reply.
struct RedeemGiftCardResult {
    std::optional<qint64> type;
    std::optional<qint64> value;

    bool operator==(const RedeemGiftCardResult &) const = default;
    QString toString() const;
};

// Numbers are cut to integers; values of any other kind give nothing, and so does a body
// that is no object.
TAVRIX_PANEL_RECORD_JSON(RedeemGiftCardResult, redeemGiftCardResultFromJson);
