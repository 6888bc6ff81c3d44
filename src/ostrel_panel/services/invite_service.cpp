/*
 * Reads the invitation figures and makes changes to them through the panel client. The two readers
 * turn a reply without usable "data" into an empty result. The three changing calls look at the
 * reply envelope instead, since a refusal can arrive there as an ordinary reply.
 */
#include "ostrel_panel/services/invite_service.h"

#include "ostrel_panel/api/panel_api_error.h"
#include "ostrel_panel/services/panel_call.h"
#include "ostrel_panel/services/panel_reply.h"

InviteService::InviteService(PanelHttp &http)
    : m_http(&http)
{
}

QCoro::Task<InviteOverview> InviteService::fetchOverview()
{
    const PanelResponse response =
        co_await PanelCall::get(*m_http, QStringLiteral("/user/invite/fetch"));
    const nlohmann::ordered_json *data = PanelReply::dataObject(response);
    if (!data)
        co_return InviteOverview{};
    co_return inviteOverviewFromJson(*data);
}

QCoro::Task<std::vector<InviteDetail>> InviteService::fetchDetails()
{
    const PanelResponse response =
        co_await PanelCall::get(*m_http, QStringLiteral("/user/invite/details"));
    co_return PanelReply::dataList(response, inviteDetailFromJson);
}

QCoro::Task<> InviteService::createInviteCode()
{
    // A GET that creates a code: like every change, it is not sent twice.
    PanelRequest request = PanelRequest::get(QStringLiteral("/user/invite/save"));
    request.repeatable = false;
    const PanelResponse response = co_await PanelCall::send(*m_http, std::move(request));
    // The parser is run for its failure on a refusal, and nothing of its result is kept. A body
    // that is no object skips it and counts as success.
    if (response.body.is_object())
        parseV2BoardUserResponse(response.body);
}

QCoro::Task<> InviteService::withdraw(QString withdrawMethod, QString withdrawAccount)
{
    // toStdString gives UTF-8, the encoding the JSON library needs in its strings. The list of key
    // and value pairs becomes an object.
    nlohmann::ordered_json body = {{"withdraw_method", withdrawMethod.toStdString()},
                                   {"withdraw_account", withdrawAccount.toStdString()}};
    const PanelResponse response =
        co_await PanelCall::post(*m_http, QStringLiteral("/user/ticket/withdraw"), std::move(body));
    checkPanelMutationReply(response.body);
}

QCoro::Task<> InviteService::transfer(qint64 amount)
{
    // The amount goes out unchanged in cents: 12.50 is passed as 1250.
    nlohmann::ordered_json body = {{"transfer_amount", amount}};
    const PanelResponse response =
        co_await PanelCall::post(*m_http, QStringLiteral("/user/transfer"), std::move(body));
    checkPanelMutationReply(response.body);
}
