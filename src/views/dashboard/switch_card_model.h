#pragma once

#include "views/dashboard/dashboard_context.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <vector>

// A dashboard card with one switch (the quick switches and the override cards): the stored
// setting of its kind (a DashboardWidget value) and the writes of the switch. The card keeps
// nothing: the switch shows the cell, a flip writes the one field back. Does nothing until
// `context` and `kind` are set.
class SwitchCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DashboardContext *context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(int kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(bool checked READ checked NOTIFY checkedChanged)

public:
    explicit SwitchCardModel(QObject *parent = nullptr);

    DashboardContext *context() const { return m_context; }
    void setContext(DashboardContext *context);
    int kind() const { return m_kind; }
    void setKind(int kind);
    bool checked() const { return m_checked; }

    // The switch was flipped to `checked`.
    Q_INVOKABLE void setChecked(bool checked);
    // The DNS card's long press, once confirmed: the fake-IP pool and then the DNS cache are
    // flushed, and "Success" follows once both answered.
    Q_INVOKABLE void clearDnsCache();

    // Whether a card kind is one of these switch cards.
    static bool isSwitchCard(DashboardWidget kind);
    // The flush after the confirmation; false when a request failed.
    static QCoro::Task<bool> flushDns(QPointer<DashboardContext> context);

signals:
    void contextChanged();
    void kindChanged();
    void checkedChanged();

private:
    void rewire();
    void sync();
    bool read() const;

    QPointer<DashboardContext> m_context;
    int m_kind = -1;
    bool m_checked = false;
    std::vector<QMetaObject::Connection> m_watches;
};
