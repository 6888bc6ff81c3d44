/*
 * Reads single fields of a JSON body without failing on a wrong type: a missing key, a null or an
 * unsuitable value gives an empty result instead of an error.
 */
#include "demo_text.h"

#include <nlohmann/json.hpp>

namespace DemoText {

QString text(const nlohmann::ordered_json &body, const char *key)
{
    const auto found = body.find(key);
    if (found == body.end())
        return {};
    if (found->is_string())
        return QString::fromStdString(found->get<std::string>());
    // A JSON 42 becomes the text "42"; a boolean, object or array falls through to the empty
    // string.
    if (found->is_number())
        return QString::fromStdString(found->dump());
    return {};
}

std::optional<qint64> number(const nlohmann::ordered_json &body, const char *key)
{
    const auto found = body.find(key);
    if (found == body.end())
        return std::nullopt;
    if (found->is_number_integer())
        return found->get<qint64>();
    if (found->is_number_float())
        return static_cast<qint64>(found->get<double>());
    // " 42 " gives 42, while "4.5" or "abc" fails the whole conversion and ends in nullopt.
    if (found->is_string()) {
        bool ok = false;
        const qint64 value =
            QString::fromStdString(found->get<std::string>()).trimmed().toLongLong(&ok);
        if (ok)
            return value;
    }
    return std::nullopt;
}

nlohmann::ordered_json optionalJson(const std::optional<qint64> &value)
{
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

} // namespace DemoText
