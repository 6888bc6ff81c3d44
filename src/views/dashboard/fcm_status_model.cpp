#include "views/dashboard/fcm_status_model.h"

#include "l10n/app_localizations.h"

#include <QPointer>

#include <algorithm>

namespace {
// The push service's connections go to hosts of its operator's domain.
const QString kServiceDomain = QStringLiteral("google");

// Every card hears of a published status.
class StatusNotifier : public QObject {
    Q_OBJECT
public:
    FcmStatusModel::Status status;
signals:
    void changed();
};

StatusNotifier &notifier()
{
    static StatusNotifier instance;
    return instance;
}

bool isPushPort(const QString &port)
{
    return port == QLatin1String("5228") || port == QLatin1String("5229") ||
           port == QLatin1String("5230");
}
} // namespace

FcmStatusModel::FcmStatusModel(QObject *parent)
    : StatusPoller(Tick::fiveSeconds, parent)
{
    connect(&notifier(), &StatusNotifier::changed, this, &FcmStatusModel::statusChanged);
}

FcmStatusModel::Status FcmStatusModel::statusOf(const std::vector<TrackerInfo> &connections,
                                                const QDateTime &now)
{
    std::optional<QDateTime> earliest;
    for (const TrackerInfo &connection : connections) {
        if (!connection.metadata.host.toLower().contains(kServiceDomain) ||
            !isPushPort(connection.metadata.destinationPort))
            continue;
        if (!earliest || connection.start < *earliest)
            earliest = connection.start;
    }
    if (!earliest)
        return {};
    const qint64 micros = earliest->msecsTo(now) * 1000;
    return {.minutes = micros / 60'000'000, .isActive = true};
}

FcmStatusModel::Status FcmStatusModel::current()
{
    return notifier().status;
}

void FcmStatusModel::publish(const Status &status)
{
    if (notifier().status == status)
        return;
    notifier().status = status;
    emit notifier().changed();
}

bool FcmStatusModel::active() const
{
    return current().isActive && current().minutes.has_value();
}

QString FcmStatusModel::text() const
{
    return active() ? QString::number(*current().minutes) : appLocalizations().noStatusAvailable();
}

QCoro::Task<> FcmStatusModel::request(StatusSource &source)
{
    QPointer<FcmStatusModel> self(this);
    const std::vector<TrackerInfo> connections = co_await source.getConnections();
    if (self)
        publish(statusOf(connections, QDateTime::currentDateTime()));
}

#include "fcm_status_model.moc"
