#pragma once

#include "ostrel_panel/utils/panel_record.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// A number as the panel sent it: whole, or decimal. Compares by value (100 equals 100.0).
class PanelNumber {
public:
    PanelNumber() = default;
    explicit PanelNumber(qint64 whole)
        : m_whole(whole)
        , m_isWhole(true)
    {
    }
    explicit PanelNumber(double decimal)
        : m_decimal(decimal)
    {
    }

    bool isWhole() const { return m_isWhole; }
    qint64 whole() const { return m_isWhole ? m_whole : static_cast<qint64>(m_decimal); }
    double value() const { return m_isWhole ? static_cast<double>(m_whole) : m_decimal; }
    // "100" for a whole number, "100.0" or "1.5" for a decimal one.
    QString toString() const;

    friend bool operator==(const PanelNumber &a, const PanelNumber &b)
    {
        if (a.m_isWhole && b.m_isWhole)
            return a.m_whole == b.m_whole;
        return a.value() == b.value();
    }
    friend bool operator==(const PanelNumber &a, double b) { return a.value() == b; }

private:
    qint64 m_whole = 0;
    double m_decimal = 0;
    bool m_isWhole = false;
};

// One way to pay an order, with its handling fee.
struct PaymentMethod {
    qint64 id = 0;
    QString name;
    // Kept as the number it is, whole or not.
    std::optional<PanelNumber> handlingFeeFixed;
    std::optional<QString> handlingFeePercent;

    bool operator==(const PaymentMethod &) const = default;
    QString toString() const;
};

TAVRIX_PANEL_RECORD_JSON(PaymentMethod, paymentMethodFromJson);
