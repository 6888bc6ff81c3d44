#include "ostrel_panel/models/plan_feature.h"

#include "ostrel_panel/api/panel_format_error.h"
#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/record_printer.h"

using namespace PanelJson;

QString PlanFeature::toString() const
{
    return RecordPrinter("PlanFeature")
        .field("feature", feature)
        .field("support", support)
        .toString();
}

PlanFeature planFeatureFromJson(const Json &json)
{
    requireObject(json, QStringLiteral("plan feature"));
    PlanFeature feature;
    feature.feature = readText(json, "feature", QString());
    feature.support = readFlag(json, "support");
    if (const Json *tags = member(json, "tags"); tags && !tags->is_array())
        throw PanelFormatError(QStringLiteral("\"tags\" should be a list"));
    return feature;
}
