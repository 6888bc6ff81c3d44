#pragma once

#include "common/async/process_instance.h"
#include "ostrel_panel/models/forgot_password_request.h"
#include "ostrel_panel/models/invite_detail.h"
#include "ostrel_panel/models/invite_overview.h"
#include "ostrel_panel/models/register_request.h"
#include "ostrel_panel/models/server_node.h"
#include "ostrel_panel/models/traffic_log.h"
#include "ostrel_panel/models/user.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqml.h>

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

class QJSEngine;
class QQmlEngine;

// Everything the panel's account pages ask of the panel and of the desktop: the account, the
// registration and reset, nodes and traffic, invitations, opening links and the clipboard. The
// application gives the panel client's implementation; the gallery gives canned answers.
//
// QML sees the process's instance as the singleton `PanelPages`; the pages hand it to their
// view models.
class PanelPagesApi : public QObject, public ProcessInstance<PanelPagesApi> {
    Q_OBJECT
    QML_NAMED_ELEMENT(PanelPages)
    QML_SINGLETON

public:
    using QObject::QObject;

    // The process's instance, set before QML loads; an engine without one gets the panel
    // client's.
    static PanelPagesApi *create(QQmlEngine *engine, QJSEngine *);

    // The account.
    virtual QCoro::Task<User> fetchUser() = 0;
    virtual QCoro::Task<> updateAutoRenewal(bool enabled) = 0;
    virtual QCoro::Task<> updateNotification(std::optional<bool> remindExpire,
                                             std::optional<bool> remindTraffic) = 0;
    virtual QCoro::Task<> changePassword(QString currentPassword, QString newPassword) = 0;
    virtual QCoro::Task<> redeemGiftCard(QString code) = 0;
    // The trade number of the new deposit order.
    virtual QCoro::Task<QString> createDepositOrder(qint64 cents) = 0;
    // Forgets the token and drops the cached clients; the e-mail and saved login stay.
    virtual QCoro::Task<> logout() = 0;
    // After a password change: the remembered password and the token go.
    virtual QCoro::Task<> forgetLogin() = 0;

    // Registration (the token and e-mail are stored, the user loaded) and password reset.
    virtual QCoro::Task<User> registerAccount(RegisterRequest request) = 0;
    virtual QCoro::Task<> sendResetCode(QString email) = 0;
    virtual QCoro::Task<> resetPassword(ForgotPasswordRequest request) = 0;

    virtual QCoro::Task<std::vector<ServerNode>> fetchNodes() = 0;
    virtual QCoro::Task<std::vector<TrafficLog>> fetchTrafficLogs() = 0;

    // Invitations.
    virtual QCoro::Task<InviteOverview> fetchInviteOverview() = 0;
    virtual QCoro::Task<std::vector<InviteDetail>> fetchInviteDetails() = 0;
    // The site's invite link from the panel's public configuration.
    virtual QCoro::Task<std::optional<QString>> fetchInviteLink() = 0;
    // Fails when the user configuration cannot be read.
    virtual QCoro::Task<QStringList> fetchWithdrawMethods() = 0;
    virtual QCoro::Task<> createInviteCode() = 0;
    virtual QCoro::Task<> withdraw(QString method, QString account) = 0;
    virtual QCoro::Task<> transfer(qint64 cents) = 0;
    virtual QCoro::Task<std::optional<QString>> storedBaseUrl() = 0;

    // The desktop: the system browser and the clipboard.
    virtual void openUrl(const QUrl &url) = 0;
    virtual void copyText(const QString &text) = 0;

    // The text shown for a failed panel call.
    static QString errorText(const std::exception_ptr &error);
};
