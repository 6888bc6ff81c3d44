/*
 * Passes the cards' requests on to the core link and the desktop actions of the screen context,
 * and builds the address of the web dashboard. The two queries hand back the core link's own
 * tasks, so a failure reaches the caller that awaits them. The garbage collection runs detached
 * and reports to the user itself.
 */
#include "views/dashboard/status_source.h"

#include "cells/config_cells.h"
#include "common/async/detached_task.h"
#include "enum/enum_extensions.h"
#include "l10n/app_localizations.h"
#include "screen_context/core_link.h"
#include "screen_context/desktop_actions.h"
#include "screen_context/screen_context.h"
#include "state/state.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>

StatusSource::StatusSource(ScreenContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
}

StatusSource::~StatusSource() = default;

StatusSource *StatusSource::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(
        engine, [](QQmlEngine *parent) { return ScreenContext::newSource<StatusSource>(parent); });
}

QCoro::Task<qint64> StatusSource::getMemory() const
{
    return m_context.core().getMemory();
}

QCoro::Task<std::vector<TrackerInfo>> StatusSource::getConnections() const
{
    return m_context.core().getConnections();
}

QUrl StatusSource::onlinePanelUrl(const ClashConfig &config)
{
    const QString controller = QString::fromLatin1(
        externalControllerValue(ExternalControllerStatus::open).data(),
        static_cast<qsizetype>(externalControllerValue(ExternalControllerStatus::open).size()));
    QString address = QStringLiteral("http://") + controller + QStringLiteral("/ui/");
    const QString secret = config.secret.value_or(QString());
    if (config.externalController == ExternalControllerStatus::open && !secret.isEmpty()) {
        // Split at the first colon: a value of the form host:port gives both query values.
        const QString host = controller.section(QLatin1Char(':'), 0, 0);
        const QString port = controller.section(QLatin1Char(':'), 1);
        // The secret is one query value of the route: anything but unreserved characters is
        // encoded, so it cannot end the value or add parameters.
        address += QStringLiteral("#/setup?hostname=%1&port=%2&secret=").arg(host, port) +
                   QString::fromLatin1(QUrl::toPercentEncoding(secret));
    }
    // The text is already encoded, so a secret a&b, now a%26b, is not encoded a second time.
    return QUrl::fromEncoded(address.toLatin1(), QUrl::StrictMode);
}

void StatusSource::openOnlinePanel() const
{
    m_context.desktop().openUrl(onlinePanelUrl(m_context.config().patchClashConfig()->value()));
}

void StatusSource::forceGc()
{
    // The lambda takes its values as parameters, which the coroutine keeps in its frame; captures
    // would be gone with the lambda object after the first wait. The source may vanish during the
    // request, so it is tested before the notice; a request that throws shows none.
    startDetached(
        [](QPointer<StatusSource> self, CoreLink *core) -> QCoro::Task<> {
            co_await core->requestGc();
            if (self)
                self->m_context.state().showNotifier(appLocalizations().success());
        }(QPointer<StatusSource>(this), &m_context.core()),
        QStringLiteral("[GC]"));
}
