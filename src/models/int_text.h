#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>

// Reads an integer written as text: white space around it, an optional sign, then decimal
// digits or "0x"/"0X" and hexadecimal digits. Anything else, a fraction or a value outside
// the 64-bit range gives nothing.
std::optional<std::int64_t> parseIntText(QStringView text);
