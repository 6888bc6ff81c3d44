#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// One line of a plan's feature list.
struct PlanFeature {
    QString feature;
    bool support = false;

    bool operator==(const PlanFeature &) const = default;
    QString toString() const;
};

PlanFeature planFeatureFromJson(const nlohmann::ordered_json &json);
