#pragma once

#include "models/json_fields.h"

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

Json toJson(const WindowProps &props);
template <> WindowProps fromJson<WindowProps>(const Json &json);
