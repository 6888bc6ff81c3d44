/*
 * Passing a string_view selects the logging overload; the bare pointer would call this function
 * again.
 */
#include "models/section_reader.h"

void warnSectionFallback(const char *tag, const char *section, const std::exception &error)
{
    warnSectionFallback(tag, std::string_view(section), error);
}
