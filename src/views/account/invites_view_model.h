#pragma once

#include "views/account/account_page_model.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The invitations page: the commission figures, the user's codes (a tap copies a registration
// link), new codes, withdrawal and transfer of commission, and the rebate records. Without a
// user it asks nothing.
class InvitesViewModel : public AccountPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasUser MEMBER m_hasUser NOTIFY apiChanged)
    Q_PROPERTY(bool hasOverview READ hasOverview NOTIFY stateChanged)
    // Each figure: label, value, icon.
    Q_PROPERTY(QVariantList stats READ stats NOTIFY stateChanged)
    // Each code: code, subtitle.
    Q_PROPERTY(QVariantList codes READ codes NOTIFY stateChanged)
    // Each record: tradeNo, time, amount.
    Q_PROPERTY(QVariantList details READ details NOTIFY stateChanged)

public:
    explicit InvitesViewModel(QObject *parent = nullptr);

    bool hasOverview() const { return m_overview.has_value(); }
    QVariantList stats() const;
    QVariantList codes() const;
    QVariantList details() const;

    Q_INVOKABLE void reload();
    Q_INVOKABLE void createCode();
    Q_INVOKABLE void copyCode(const QString &code);
    // Asks for the withdrawal methods; withdrawMethodsReady() opens the dialog.
    Q_INVOKABLE void prepareWithdraw();
    Q_INVOKABLE void withdraw(const QString &method, const QString &account);
    // The transfer dialog confirmed with this amount in yuan.
    Q_INVOKABLE void transfer(const QString &amountText);

signals:
    void withdrawMethodsReady(const QStringList &methods);

private:
    QCoro::Task<> load();
    QCoro::Task<> runCreateCode();
    QCoro::Task<> runCopy(QString code);
    QCoro::Task<> runPrepareWithdraw();
    QCoro::Task<> runWithdraw(QString method, QString account);
    QCoro::Task<> runTransfer(qint64 cents);

    bool m_hasUser = false;
    std::optional<InviteOverview> m_overview;
    std::vector<InviteDetail> m_details;
    std::optional<QString> m_inviteLink;
};
