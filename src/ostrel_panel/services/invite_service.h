#pragma once

#include "ostrel_panel/models/invite_detail.h"
#include "ostrel_panel/models/invite_overview.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <vector>

// The invitation and rebate programme. Amounts in cents.
class InviteService {
public:
    // An empty overview when "data" is no object.
    QCoro::Task<InviteOverview> fetchOverview();
    QCoro::Task<std::vector<InviteDetail>> fetchDetails();
    QCoro::Task<> createInviteCode();
    QCoro::Task<> withdraw(QString withdrawMethod, QString withdrawAccount);
    // Moves commission into the account balance.
    QCoro::Task<> transfer(qint64 amount);
};
