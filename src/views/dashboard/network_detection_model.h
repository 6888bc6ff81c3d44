#pragma once

#include "views/dashboard/dashboard_context.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The network detection card over the process's public-IP detector: the flag of the shown
// address's country, the address, the spinner while checking, or the failure's text ("timeout"
// when a check ended without one). Does nothing until `context` is set.
class NetworkDetectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DashboardContext *context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(bool hasIpInfo READ hasIpInfo NOTIFY changed)
    Q_PROPERTY(QString flag READ flag NOTIFY changed)
    Q_PROPERTY(QString ip READ ip NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(ValueState valueState READ valueState NOTIFY changed)

public:
    // What the card shows: the address, the spinner of a check, or the failure.
    enum class ValueState { Address, Checking, Failure };
    Q_ENUM(ValueState)

    explicit NetworkDetectionModel(QObject *parent = nullptr);

    DashboardContext *context() const { return m_context; }
    void setContext(DashboardContext *context);
    bool hasIpInfo() const;
    QString flag() const;
    QString ip() const;
    bool loading() const;
    QString errorText() const;
    ValueState valueState() const;

    Q_INVOKABLE void manualRefresh();
    Q_INVOKABLE void switchToDomesticIp();
    Q_INVOKABLE void toggleIpPrivacy();

signals:
    void contextChanged();
    void changed();

private:
    DetectionState *detection() const { return m_context ? m_context->detection() : nullptr; }

    QPointer<DashboardContext> m_context;
};
