/*
 * Works out how long the oldest push connection has been open. Each poll awaits the core's
 * connections, reduces them with statusOf and puts the result in the dashboard context; the
 * context's fcmStatusChanged then comes back as statusChanged. The getters read the context again,
 * so this object holds no status of its own.
 */
#include "views/dashboard/fcm_status_model.h"

#include "l10n/app_localizations.h"

#include <QPointer>

#include <algorithm>

namespace {
// The push service's connections go to hosts of its operator's domain.
const QString kServiceDomain = QStringLiteral("google");

bool isPushPort(const QString &port)
{
    return port == QLatin1String("5228") || port == QLatin1String("5229") ||
           port == QLatin1String("5230");
}
} // namespace

FcmStatusModel::FcmStatusModel(QObject *parent)
    : StatusPoller(Tick::fiveSeconds, parent)
{
    connect(this, &StatusPoller::contextChanged, this, &FcmStatusModel::watchContext);
}

void FcmStatusModel::watchContext()
{
    // Drops the link to the previous context; on the first call the handle is still empty and
    // disconnecting it does nothing.
    disconnect(m_watch);
    if (DashboardContext *dashboard = context()) {
        m_watch = connect(dashboard, &DashboardContext::fcmStatusChanged, this,
                          &FcmStatusModel::statusChanged);
    }
    emit statusChanged();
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
    // Integer division drops the started minute: 90 seconds are 90,000,000 microseconds, which
    // gives 1.
    const qint64 micros = earliest->msecsTo(now) * 1000;
    return {.minutes = micros / 60'000'000, .isActive = true};
}

FcmStatusModel::Status FcmStatusModel::status() const
{
    return context() ? context()->fcmStatus() : Status{};
}

bool FcmStatusModel::active() const
{
    // text() dereferences the minutes on the strength of this test, so both parts must hold.
    const Status shown = status();
    return shown.isActive && shown.minutes.has_value();
}

QString FcmStatusModel::text() const
{
    return active() ? QString::number(*status().minutes) : appLocalizations().noStatusAvailable();
}

QCoro::Task<> FcmStatusModel::request(StatusSource &source)
{
    // The object may be destroyed while the request is awaited, so no member may be touched
    // afterwards until this pointer is checked. The context is read anew as well, since it can
    // change or go away meanwhile.
    QPointer<FcmStatusModel> self(this);
    const std::vector<TrackerInfo> connections = co_await source.getConnections();
    if (self && self->context())
        context()->setFcmStatus(statusOf(connections, QDateTime::currentDateTime()));
}
