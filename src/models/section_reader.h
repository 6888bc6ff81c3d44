#pragma once

#include "models/json_fields.h"

#include <exception>

// Reading of a stored section that must not cost the user the rest of the record: when
// anything inside the section fails to read, the whole section falls back to its default
// (never field by field) and a warning names the section.

// Logs "<tag> section "<section>" is unreadable, using its defaults: <error>".
void warnSectionFallback(const char *tag, const char *section, const std::exception &error);

// Reads `json` (a section's object, or null) with R's reader: null gives `fallback`; any
// failure inside gives `fallback` and a warning. A value that is no object is a failure of
// the enclosing record, so callers check the kind first (see readSection).
template <typename R>
R safeSectionFromJson(const Json &json, const R &fallback, const char *tag, const char *section)
{
    if (json.is_null())
        return fallback;
    try {
        return fromJson<R>(json);
    } catch (const std::exception &error) {
        warnSectionFallback(tag, section, error);
        return fallback;
    }
}

// Reads `key` of `object` as a safe section: absent or null gives `fallback`; a value that
// is no JSON object fails the enclosing read; an object is read by safeSectionFromJson.
template <typename R>
R readSection(const Json &object, const char *key, const R &fallback, const char *tag)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return fallback;
    if (!it->is_object())
        json_fields::typeError("Map<String, dynamic>", *it);
    return safeSectionFromJson<R>(*it, fallback, tag, key);
}
