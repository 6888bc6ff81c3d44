#pragma once

#include "ostrel_panel/utils/panel_record.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

// One line of a plan's feature list.
struct PlanFeature {
    QString feature;
    bool support = false;

    bool operator==(const PlanFeature &) const = default;
    QString toString() const;
};

TAVRIX_PANEL_RECORD_JSON(PlanFeature, planFeatureFromJson);
