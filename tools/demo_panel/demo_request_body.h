#pragma once

#include <QByteArray>

#include <nlohmann/json.hpp>

// A request's body as the handlers read it: a JSON object, or the fields of a form body, or
// an empty object. Read in time linear in the body (80,000 keys took the tree parser minutes).
// A key given twice keeps its first place and its last value.
nlohmann::ordered_json parseRequestBody(const QByteArray &bytes);

// The most a request (its head and body) may bring.
inline constexpr qint64 kMaxRequestBytes = qint64{1} << 20;
