#pragma once

#include "views/dashboard/dashboard_context.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The intranet card: the machine's local address as the controller last found it; loading
// while it looks again, "No Network" when there is none. Does nothing until `context` is set.
class IntranetIpModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DashboardContext *context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY addressChanged)
    Q_PROPERTY(QString text READ text NOTIFY addressChanged)

public:
    explicit IntranetIpModel(QObject *parent = nullptr);

    DashboardContext *context() const { return m_context; }
    void setContext(DashboardContext *context);
    bool loading() const;
    QString text() const;

signals:
    void contextChanged();
    void addressChanged();

private:
    QPointer<DashboardContext> m_context;
};
