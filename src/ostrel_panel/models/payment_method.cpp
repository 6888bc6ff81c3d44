#include "ostrel_panel/models/payment_method.h"

#include "ostrel_panel/api/panel_format_error.h"
#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/record_printer.h"

using namespace PanelJson;

QString PaymentMethod::toString() const
{
    return RecordPrinter("PaymentMethod")
        .field("id", id)
        .field("name", name)
        .field("handlingFeeFixed", handlingFeeFixed)
        .field("handlingFeePercent", handlingFeePercent)
        .toString();
}

PaymentMethod paymentMethodFromJson(const Json &json)
{
    requireObject(json, QStringLiteral("payment method"));
    PaymentMethod method;
    method.id = readInt(json, "id", 0);
    method.name = readText(json, "name", QString());
    readText(json, "icon");
    // "payment" is read leniently and never fails; it is not kept.
    readInt(json, "handling");
    if (const Json *fixed = member(json, "handling_fee_fixed")) {
        if (!fixed->is_number())
            throw PanelFormatError(QStringLiteral("\"handling_fee_fixed\" should be a number"));
        method.handlingFeeFixed = fixed->get<double>();
    }
    method.handlingFeePercent = readTextForm(json, "handling_fee_percent");
    readText(json, "url");
    return method;
}
