#include "views/dashboard/status_source.h"

#include "common/async/detached_task.h"
#include "enum/enum_extensions.h"
#include "l10n/app_localizations.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>

StatusSource::StatusSource(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    if (!m_services.patchClashConfig) {
        m_ownConfig = std::make_unique<ValueCell<ClashConfig>>(ClashConfig{});
        m_services.patchClashConfig = m_ownConfig.get();
    }
}

StatusSource::~StatusSource() = default;

StatusSource *StatusSource::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(engine,
                       [](QQmlEngine *parent) { return new StatusSource(Services{}, parent); });
}

QCoro::Task<qint64> StatusSource::getMemory() const
{
    if (!m_services.getMemory)
        co_return 0;
    co_return co_await m_services.getMemory();
}

QCoro::Task<std::vector<TrackerInfo>> StatusSource::getConnections() const
{
    if (!m_services.getConnections)
        co_return std::vector<TrackerInfo>{};
    co_return co_await m_services.getConnections();
}

QUrl StatusSource::onlinePanelUrl(const ClashConfig &config)
{
    const QString controller = QString::fromLatin1(
        externalControllerValue(ExternalControllerStatus::open).data(),
        static_cast<qsizetype>(externalControllerValue(ExternalControllerStatus::open).size()));
    QString address = QStringLiteral("http://") + controller + QStringLiteral("/ui/");
    const QString secret = config.secret.value_or(QString());
    if (config.externalController == ExternalControllerStatus::open && !secret.isEmpty()) {
        const QString host = controller.section(QLatin1Char(':'), 0, 0);
        const QString port = controller.section(QLatin1Char(':'), 1);
        // The secret is one query value of the route: anything but unreserved characters is
        // encoded, so it cannot end the value or add parameters.
        address += QStringLiteral("#/setup?hostname=%1&port=%2&secret=").arg(host, port) +
                   QString::fromLatin1(QUrl::toPercentEncoding(secret));
    }
    return QUrl::fromEncoded(address.toLatin1(), QUrl::StrictMode);
}

void StatusSource::openOnlinePanel() const
{
    if (m_services.openUrl)
        m_services.openUrl(onlinePanelUrl(m_services.patchClashConfig->value()));
}

void StatusSource::forceGc()
{
    if (!m_services.requestGc)
        return;
    startDetached(
        [](QPointer<StatusSource> self, std::function<QCoro::Task<>()> gc) -> QCoro::Task<> {
            co_await gc();
            if (self && self->m_services.showNotifier)
                self->m_services.showNotifier(appLocalizations().success());
        }(QPointer<StatusSource>(this), m_services.requestGc),
        QStringLiteral("[GC]"));
}
