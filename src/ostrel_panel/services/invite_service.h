#pragma once

#include "ostrel_panel/http/panel_http.h"
#include "ostrel_panel/models/invite_detail.h"
#include "ostrel_panel/models/invite_overview.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <vector>

// The invitation and rebate programme. Amounts in cents.
class InviteService {
public:
    // The panel client it talks through; the process's own unless given. A service must
    // outlive the calls it starts.
    explicit InviteService(PanelHttp &http = PanelHttp::instance());

    // An empty overview when "data" is no object.
    QCoro::Task<InviteOverview> fetchOverview();
    QCoro::Task<std::vector<InviteDetail>> fetchDetails();
    QCoro::Task<> createInviteCode();
    QCoro::Task<> withdraw(QString withdrawMethod, QString withdrawAccount);
    // Moves commission into the account balance.
    QCoro::Task<> transfer(qint64 amount);

private:
    PanelHttp *m_http;
};
