#pragma once

#include "enum/enums.h"
#include "models/record_string.h"

#include <QString>

#include <cmath>

// The size of the window's content area. Compares width and height numerically.
struct ViewSize {
    double width = 0;
    double height = 0;

    // The layout class by width: up to 600 mobile, up to 840 laptop, wider (or not a
    // number) desktop.
    ViewMode viewMode() const
    {
        if (width <= 600)
            return ViewMode::mobile;
        if (width <= 840)
            return ViewMode::laptop;
        return ViewMode::desktop;
    }

    bool operator==(const ViewSize &) const = default;
    QString toString() const
    {
        return QStringLiteral("Size(") + QString::number(width, 'f', 1) + QStringLiteral(", ") +
               QString::number(height, 'f', 1) + QLatin1Char(')');
    }
};
