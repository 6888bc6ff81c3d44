#pragma once

#include "models/tracker_info.h"
#include "views/dashboard/status_poller.h"

#include <QDateTime>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

// The push-service card: for how many minutes a connection to the mobile push-messaging
// service has been open, from the core's connections every five seconds. The status is the
// process's, so a new card shows the last one at once.
class FcmStatusModel : public StatusPoller {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active NOTIFY statusChanged)
    // The minutes, or "No Status" when inactive.
    Q_PROPERTY(QString text READ text NOTIFY statusChanged)

public:
    struct Status {
        std::optional<qint64> minutes;
        bool isActive = false;
        bool operator==(const Status &) const = default;
    };

    explicit FcmStatusModel(QObject *parent = nullptr);

    // The status the connections give at `now`: the oldest connection to the service (host
    // holding the operator's domain, any case; port 5228, 5229 or 5230) and its whole
    // minutes.
    static Status statusOf(const std::vector<TrackerInfo> &connections, const QDateTime &now);
    static Status current();
    static void publish(const Status &status);

    bool active() const;
    QString text() const;

signals:
    void statusChanged();

protected:
    QCoro::Task<> request(StatusSource &source) override;
};
