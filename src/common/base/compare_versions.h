#pragma once

#include <QString>

// Compares two version texts "major[.minor[.patch]][+build]": -1, 0 or 1. Missing parts
// count as 0 and parts after the third are ignored. Throws std::invalid_argument when a part
// that takes part is not a decimal integer.
int compareVersions(const QString &left, const QString &right);
