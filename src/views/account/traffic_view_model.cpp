#include "views/account/traffic_view_model.h"

#include "common/async/detached_task.h"
#include "ostrel_panel/utils/panel_format.h"
#include "views/account/panel_page_formats.h"

TrafficViewModel::TrafficViewModel(QObject *parent)
    : QObject(parent)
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
    const quint64 generation = ++m_generation;
    m_loading = true;
    m_errorText.clear();
    emit stateChanged();
    std::vector<TrafficLog> logs;
    QString error;
    try {
        logs = co_await api->fetchTrafficLogs();
    } catch (...) {
        error = PanelPagesApi::errorText(std::current_exception());
    }
    if (!self || generation != m_generation)
        co_return;
    m_logs = std::move(logs);
    m_errorText = error;
    m_loading = false;
    emit stateChanged();
}
