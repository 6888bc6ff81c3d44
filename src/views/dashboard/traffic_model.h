#pragma once

#include "models/traffic.h"
#include "views/dashboard/dashboard_context.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The traffic cards: the speed chart's points and the newest sample's speed text, and the
// upload and download totals since the start as ring slices and as value and unit. They
// follow the traffic cells, which the controller's update loop fills while the proxy runs
// and the dashboard is shown; nothing here polls. Does nothing until `context` is set.
class TrafficModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DashboardContext *context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(QList<QPointF> speedPoints READ speedPoints NOTIFY samplesChanged)
    Q_PROPERTY(QString speedText READ speedText NOTIFY samplesChanged)
    // The ring's slices: each total plus one byte, so that nothing drawn is two halves.
    Q_PROPERTY(double uploadSlice READ uploadSlice NOTIFY totalsChanged)
    Q_PROPERTY(double downloadSlice READ downloadSlice NOTIFY totalsChanged)
    Q_PROPERTY(QString uploadValue READ uploadValue NOTIFY totalsChanged)
    Q_PROPERTY(QString uploadUnit READ uploadUnit NOTIFY totalsChanged)
    Q_PROPERTY(QString downloadValue READ downloadValue NOTIFY totalsChanged)
    Q_PROPERTY(QString downloadUnit READ downloadUnit NOTIFY totalsChanged)

public:
    explicit TrafficModel(QObject *parent = nullptr);

    DashboardContext *context() const { return m_context; }
    void setContext(DashboardContext *context);

    QList<QPointF> speedPoints() const;
    QString speedText() const;
    double uploadSlice() const;
    double downloadSlice() const;
    QString uploadValue() const;
    QString uploadUnit() const;
    QString downloadValue() const;
    QString downloadUnit() const;

signals:
    void contextChanged();
    void samplesChanged();
    void totalsChanged();

private:
    Traffic totals() const;

    QPointer<DashboardContext> m_context;
};
