#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Reading request bodies the way the panel does: loose about numbers given as texts.
namespace DemoText {

QString text(const nlohmann::ordered_json &body, const char *key);
std::optional<qint64> number(const nlohmann::ordered_json &body, const char *key);
// An optional number as JSON, null when absent.
nlohmann::ordered_json optionalJson(const std::optional<qint64> &value);

} // namespace DemoText
