#pragma once

#include "views/dashboard/dashboard_context.h"
#include "widgets/enums/qml_enums.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The outbound mode card: the current mode and the user's choice of one, which
// goes to the controller even when it is the current one. Does nothing until `context` is set.
class OutboundModeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DashboardContext *context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(QmlMode::Mode mode READ mode NOTIFY modeChanged)

public:
    explicit OutboundModeModel(QObject *parent = nullptr);

    DashboardContext *context() const { return m_context; }
    void setContext(DashboardContext *context);
    QmlMode::Mode mode() const;

    Q_INVOKABLE void changeMode(int mode);

signals:
    void contextChanged();
    void modeChanged();

private:
    QPointer<DashboardContext> m_context;
    int m_mode = 0;
};
