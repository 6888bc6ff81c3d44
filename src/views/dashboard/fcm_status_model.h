#pragma once

#include "models/tracker_info.h"
#include "views/dashboard/fcm_status.h"
#include "views/dashboard/status_poller.h"

#include <QDateTime>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

// The push-service card: for how many minutes a connection to the mobile push-messaging
// service has been open, from the core's connections every five seconds. The status is kept
// by the dashboard context, so a new card shows the last one as soon as it has the context.
class FcmStatusModel : public StatusPoller {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active NOTIFY statusChanged)
    // The minutes, or "No Status" when inactive.
    Q_PROPERTY(QString text READ text NOTIFY statusChanged)

public:
    using Status = FcmStatus;

    explicit FcmStatusModel(QObject *parent = nullptr);

    // The status the connections give at `now`: the oldest connection to the service (host
    // holding the operator's domain, any case; port 5228, 5229 or 5230) and its whole
    // minutes.
    static Status statusOf(const std::vector<TrackerInfo> &connections, const QDateTime &now);

    bool active() const;
    QString text() const;

signals:
    void statusChanged();

protected:
    QCoro::Task<> request(StatusSource &source) override;

private:
    Status status() const;
    void watchContext();

    QMetaObject::Connection m_watch;
};
