/*
 * Loads the traffic records and turns them into title and subtitle rows for QML. reload() starts a
 * detached load(), which takes a number from beginLoad(), awaits the panel and stores the answer
 * only if that number is still the newest.
 */
#include "views/account/traffic_view_model.h"

#include "common/async/detached_task.h"
#include "ostrel_panel/utils/panel_format.h"
#include "views/account/panel_page_formats.h"

TrafficViewModel::TrafficViewModel(QObject *parent)
    : AccountPageModel(parent)
{
}

QVariantList TrafficViewModel::logs() const
{
    QVariantList list;
    for (const TrafficLog &log : m_logs) {
        list << QVariantMap{{QStringLiteral("title"), formatPanelDateTime(log.recordAt)},
                            {QStringLiteral("subtitle"), PanelPageFormats::trafficSubtitle(log)}};
    }
    return list;
}

QString TrafficViewModel::countText() const
{
    return QStringLiteral("记录数 %1").arg(m_logs.size());
}

void TrafficViewModel::reload()
{
    if (m_api && m_hasUser)
        startDetached(load(), QStringLiteral("[Traffic]"));
}

QCoro::Task<> TrafficViewModel::load()
{
    QPointer<TrafficViewModel> self(this);
    QPointer<PanelPagesApi> api = m_api;
    const quint64 load = beginLoad();
    std::vector<TrafficLog> logs;
    QString error;
    try {
        logs = co_await api->fetchTrafficLogs();
    } catch (...) {
        error = PanelPagesApi::errorText(std::current_exception());
    }
    // With loads 1 and 2 running, the answer to 1 is dropped even if it comes first; load 2 ends
    // the loading state.
    if (!self || !isNewest(load))
        co_return;
    // Empty after a failure, so the old rows go too. Set before endLoad(), whose stateChanged
    // makes QML read the rows again.
    m_logs = std::move(logs);
    endLoad(error);
}
