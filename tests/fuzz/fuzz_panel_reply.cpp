// A panel reply body read as the panel client decodes it, then through the envelope
// readers and every record reader of the panel.
#include "fuzz_support.h"
#include "models/record/json_value.h"
#include "ostrel_panel/models/invite_code.h"
#include "ostrel_panel/models/invite_detail.h"
#include "ostrel_panel/models/invite_overview.h"
#include "ostrel_panel/models/order_detail.h"
#include "ostrel_panel/models/order_list_item.h"
#include "ostrel_panel/models/order_plan.h"
#include "ostrel_panel/models/payment_method.h"
#include "ostrel_panel/models/plan.h"
#include "ostrel_panel/models/plan_feature.h"
#include "ostrel_panel/models/redeem_gift_card_result.h"
#include "ostrel_panel/models/server_node.h"
#include "ostrel_panel/models/subscribe_data.h"
#include "ostrel_panel/models/system_config.h"
#include "ostrel_panel/models/ticket.h"
#include "ostrel_panel/models/ticket_message.h"
#include "ostrel_panel/models/traffic_log.h"
#include "ostrel_panel/models/user.h"
#include "ostrel_panel/services/panel_reply.h"

#include <exception>

namespace {

// Tries one record reader on the decoded body in both shapes a reply can hold: as the reader of
// list items, then on a single object. Each attempt has its own try, so a refusal of the list does
// not skip the object. The dataObject call stands outside both, so an exception from it would
// leave the target and libFuzzer would report it.
template <typename Reader> void readAll(const PanelResponse &response, Reader reader)
{
    try {
        (void)PanelReply::dataList(response, reader);
    } catch (const std::exception &) {
    }
    if (const nlohmann::ordered_json *data = PanelReply::dataObject(response)) {
        try {
            (void)reader(*data);
        } catch (const std::exception &) {
        }
    }
}

} // namespace

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    PanelResponse response;
    // The status is fixed, so the input decides nothing but the body.
    response.status = 200;
    try {
        record::JsonDocument document;
        response.body =
            document.parse(std::string_view(reinterpret_cast<const char *>(data), size)).tree();
    } catch (const std::exception &) {
        // Bytes that do not parse leave no body to read; they are an expected outcome, not a
        // finding.
        return 0;
    }
    try {
        (void)PanelReply::objectOrEmpty(response);
    } catch (const std::exception &) {
    }
    (void)PanelReply::data(response);
    // The readers share one const response, and readAll swallows each refusal, so their order does
    // not matter. A new record reader is covered once it has its own line here.
    readAll(response, inviteCodeFromJson);
    readAll(response, inviteDetailFromJson);
    readAll(response, inviteOverviewFromJson);
    readAll(response, orderDetailFromJson);
    readAll(response, orderListItemFromJson);
    readAll(response, orderPlanFromJson);
    readAll(response, paymentMethodFromJson);
    readAll(response, planFromJson);
    readAll(response, planFeatureFromJson);
    readAll(response, redeemGiftCardResultFromJson);
    readAll(response, serverNodeFromJson);
    readAll(response, subscribeDataFromJson);
    readAll(response, systemConfigFromJson);
    readAll(response, ticketFromJson);
    readAll(response, ticketMessageFromJson);
    readAll(response, trafficLogFromJson);
    readAll(response, userFromJson);
    return 0;
}
