/*
 * Picks the session token out of a login reply by trying two keys in order of preference.
 */
#include "ostrel_panel/services/login_token.h"

#include "ostrel_panel/utils/panel_json.h"

std::optional<QString> parseV2boardLoginToken(const nlohmann::ordered_json &body)
{
    const nlohmann::ordered_json *data = PanelJson::member(body, "data");
    if (!data || !data->is_object())
        return std::nullopt;
    // The order matters when both keys hold text: the first wins. With "auth_data" null and
    // "token" "abc", the loop moves on and returns "abc".
    for (const char *key : {"auth_data", "token"}) {
        const nlohmann::ordered_json *value = PanelJson::member(*data, key);
        if (value && value->is_string() && !value->get<std::string>().empty())
            return QString::fromStdString(value->get<std::string>());
    }
    return std::nullopt;
}
