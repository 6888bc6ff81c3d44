#pragma once

#include <QString>

#include <optional>

// The file name a server suggests in its "content-disposition" header: the percent-decoded
// name of an RFC 5987 "filename*" parameter (charset''name) first, else the plain "filename"
// parameter. Nothing for no header or no such parameter. Throws std::invalid_argument when
// the header does not parse (an unterminated quoted value, a parameter without a name).
std::optional<QString> fileNameForDisposition(const std::optional<QString> &header);
