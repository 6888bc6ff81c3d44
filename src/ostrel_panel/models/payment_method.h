#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// One way to pay an order, with its handling fee.
struct PaymentMethod {
    qint64 id = 0;
    QString name;
    // Kept as the number it is, whole or not.
    std::optional<double> handlingFeeFixed;
    std::optional<QString> handlingFeePercent;

    bool operator==(const PaymentMethod &) const = default;
    QString toString() const;
};

PaymentMethod paymentMethodFromJson(const nlohmann::ordered_json &json);
