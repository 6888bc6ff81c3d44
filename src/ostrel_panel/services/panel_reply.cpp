/*
 * Looks into a reply's envelope for the services. The pointers returned by data and dataObject
 * lead into the response body and are valid only while that response lives; objectOrEmpty returns
 * a copy.
 */
#include "ostrel_panel/services/panel_reply.h"

#include "ostrel_panel/api/panel_format_error.h"

namespace PanelReply {

const nlohmann::ordered_json *data(const PanelResponse &response)
{
    return PanelJson::member(response.body, "data");
}

const nlohmann::ordered_json *dataObject(const PanelResponse &response)
{
    const nlohmann::ordered_json *value = data(response);
    return value && value->is_object() ? value : nullptr;
}

nlohmann::ordered_json objectOrEmpty(const PanelResponse &response)
{
    // Tested first, since null is no object either and would otherwise end in the format error.
    if (response.body.is_null())
        return nlohmann::ordered_json::object();
    if (!response.body.is_object())
        throw PanelFormatError(QStringLiteral("the reply is not a JSON object"));
    return response.body;
}

} // namespace PanelReply
