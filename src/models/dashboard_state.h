#pragma once

#include "enum/enums.h"
#include "models/record_string.h"

#include <QString>

#include <vector>

// The cards the dashboard shows and the width to lay them out in.
struct DashboardState {
    std::vector<DashboardWidget> dashboardWidgets;
    double viewWidth = 0;

    bool operator==(const DashboardState &) const = default;
    QString toString() const
    {
        return RecordString("DashboardState")
            .field("dashboardWidgets", dashboardWidgets)
            .field("viewWidth", viewWidth)
            .str();
    }
};
