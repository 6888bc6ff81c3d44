#pragma once

#include "ostrel_panel/http/panel_response.h"
#include "ostrel_panel/utils/panel_json.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

// Small readers of the panel's reply envelope shared by the services.
namespace PanelReply {

// The body's "data" member, or nullptr when the body is no object or has none.
const nlohmann::ordered_json *data(const PanelResponse &response);

// The body's "data" member when it is an object, else nullptr.
const nlohmann::ordered_json *dataObject(const PanelResponse &response);

// The body as an object; an empty object when there is no body. A body of another kind
// fails as a format error.
nlohmann::ordered_json objectOrEmpty(const PanelResponse &response);

// Each element of "data" read as a record when "data" is a list; otherwise empty. A
// non-object element fails the whole reading.
template <typename Reader>
auto dataList(const PanelResponse &response, Reader reader)
    -> std::vector<decltype(reader(response.body))>
{
    const nlohmann::ordered_json *list = data(response);
    if (!list || !list->is_array())
        return {};
    return PanelJson::readRecordList(*list, reader);
}

} // namespace PanelReply
