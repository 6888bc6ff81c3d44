#pragma once

#include <QString>

// Operations on numbers (the text-scale sizing `ap` lives with the theme helpers).
namespace NumExt {
// Exactly two decimals, ties rounded away from zero (0.125 gives "0.13").
inline QString fixed(double value)
{
    return QString::number(value, 'f', 2);
}
} // namespace NumExt
