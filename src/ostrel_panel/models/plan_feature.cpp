/*
 * Reads one line of a plan's feature list through a field table; Plan::features() hands
 * planFeatureFromJson to its list reader for this.
 */
#include "ostrel_panel/models/plan_feature.h"

#include "ostrel_panel/api/panel_format_error.h"
#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/panel_rules.h"

using namespace panel_rules;

namespace {
// Not kept, but must be a list when present.
struct Tags : ReadOnly {
    // The bool is unnamed because nothing is stored; it matches the type given in
    // record::check<bool, Tags> below.
    static void read(JsonValue v, bool &, const Field &field, const Table &)
    {
        if (!v.isArray())
            notList(field);
    }
};
} // namespace

constexpr record::Field kPlanFeatureFields[] = {
    TAVRIX_FIELD(PlanFeature, feature, "feature", Text),
    TAVRIX_FIELD(PlanFeature, support, "support", Flag),
    record::check<bool, Tags>("tags"),
};
constexpr record::Table kPlanFeatureTable{"PlanFeature", kPlanFeatureFields,
                                          panel_rules::tableNotObject, "plan feature"};

TAVRIX_PANEL_RECORD(PlanFeature, kPlanFeatureTable, planFeatureFromJson)
