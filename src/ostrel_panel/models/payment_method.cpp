/*
 * Reads payment methods and keeps a fixed fee in the numeric form it arrived in. The Number rule
 * picks the whole or decimal form of PanelNumber from the JSON kind, and PanelNumber::toString()
 * later shows that choice.
 */
#include "ostrel_panel/models/payment_method.h"

#include "ostrel_panel/api/panel_format_error.h"
#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/panel_rules.h"

#include <cmath>
#include <limits>

using namespace panel_rules;

QString PanelNumber::toString() const
{
    if (m_isWhole)
        return QString::number(m_whole);
    // Seventeen significant digits let any double be read back exactly, at the price of longer
    // texts: 0.1 gives "0.10000000000000001".
    QString text = QString::number(m_decimal, 'g', 17);
    // The 'g' format drops a zero fraction, so 100.0 arrives here as "100" and gets ".0" back.
    // Text with an exponent, such as "1e+20", and infinities or NaN are left alone, as a suffix
    // would spoil them.
    if (std::isfinite(m_decimal) && m_decimal == std::trunc(m_decimal) &&
        !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

namespace {
// A number kept as the panel sent it, whole or decimal.
struct Number : ReadOnly {
    static void read(JsonValue v, std::optional<PanelNumber> &out, const Field &field,
                     const Table &)
    {
        switch (v.kind()) {
        case JsonValue::Kind::Int:
            out = PanelNumber(qint64(v.int64()));
            return;
        case JsonValue::Kind::Unsigned:
            // Checked before the cast because larger values do not fit qint64. 9223372036854775807
            // stays whole; one more becomes a decimal, which may lose low digits.
            if (v.uint64() <= quint64(std::numeric_limits<qint64>::max())) {
                out = PanelNumber(qint64(v.uint64()));
                return;
            }
            out = PanelNumber(v.number());
            return;
        // Stays decimal even without a fraction, so 100.0 prints as "100.0" and not "100".
        case JsonValue::Kind::Float:
            out = PanelNumber(v.number());
            return;
        default:
            // Numbers sent as text end here too: "5" in quotes is refused, and the error names the
            // key. The key is converted with its explicit length, since it does not rely on a
            // terminating zero.
            throw PanelFormatError(
                QStringLiteral("\"%1\" should be a number")
                    .arg(QString::fromUtf8(field.wire.data(), qsizetype(field.wire.size()))));
        }
    }
};
} // namespace

// "icon", "handling" and "url" are checks without members, so they are not kept. The fixed fee
// uses the Number rule above, while the percentage is held as text through TextForm.
constexpr record::Field kPaymentMethodFields[] = {
    TAVRIX_FIELD(PaymentMethod, id, "id", Int),
    TAVRIX_FIELD(PaymentMethod, name, "name", Text),
    record::check<QString, Text>("icon"),
    record::check<qint64, Int>("handling"),
    TAVRIX_FIELD(PaymentMethod, handlingFeeFixed, "handling_fee_fixed", Number),
    TAVRIX_FIELD(PaymentMethod, handlingFeePercent, "handling_fee_percent", TextForm),
    record::check<QString, Text>("url"),
};
constexpr record::Table kPaymentMethodTable{"PaymentMethod", kPaymentMethodFields,
                                            panel_rules::tableNotObject, "payment method"};

TAVRIX_PANEL_RECORD(PaymentMethod, kPaymentMethodTable, paymentMethodFromJson)
