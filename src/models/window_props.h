#pragma once

#include "models/record/record_header.h"

#include <QString>

#include <optional>

// The main window's size, last position and size lock.
struct WindowProps {
    double width = 750.0;
    double height = 600.0;
    std::optional<double> top;
    std::optional<double> left;
    bool isLocked = false;

    bool operator==(const WindowProps &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(WindowProps);
