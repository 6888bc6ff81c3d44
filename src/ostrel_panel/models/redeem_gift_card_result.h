#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// What redeeming a gift card gave, from the top-level "type" and "value" of the reply.
struct RedeemGiftCardResult {
    std::optional<qint64> type;
    std::optional<qint64> value;

    bool operator==(const RedeemGiftCardResult &) const = default;
    QString toString() const;
};

// Numbers are cut to integers; values of any other kind give nothing.
RedeemGiftCardResult redeemGiftCardResultFromJson(const nlohmann::ordered_json &body);
