#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The token of a login or registration reply: "data"."auth_data" when it is a non-empty
// text, else "data"."token" when it is one; otherwise nothing.
std::optional<QString> parseV2boardLoginToken(const nlohmann::ordered_json &body);
