/*
 * Loads the node list from the panel and turns it into rows and counts for the page. reload()
 * detaches load(), which replaces m_nodes in one step; the getters compute their texts from that
 * vector at each read, so rows and counts agree.
 */
#include "views/account/nodes_view_model.h"

#include "common/async/detached_task.h"
#include "views/account/panel_page_formats.h"

#include <algorithm>

NodesViewModel::NodesViewModel(QObject *parent)
    : AccountPageModel(parent)
{
}

QVariantList NodesViewModel::nodes() const
{
    QVariantList list;
    for (const ServerNode &node : m_nodes) {
        // value(0) gives an empty text for a node without tags instead of reading out of range;
        // tagColor() then falls back to grey.
        const QString tag = node.tags.value(0);
        list << QVariantMap{
            {QStringLiteral("name"), node.name},
            {QStringLiteral("flag"), PanelPageFormats::countryFlag(node.name)},
            {QStringLiteral("online"), node.isOnline},
            {QStringLiteral("rateText"),
             QStringLiteral("倍率: x") + PanelPageFormats::rateText(node.rate)},
            {QStringLiteral("tag"), tag},
            {QStringLiteral("tagColor"), PanelPageFormats::tagColor(tag)},
            {QStringLiteral("checkText"),
             QStringLiteral("最后更新时间: ") + PanelPageFormats::checkTime(node.lastCheckAt)},
        };
    }
    return list;
}

QString NodesViewModel::totalText() const
{
    return QStringLiteral("总数 %1").arg(m_nodes.size());
}

QString NodesViewModel::onlineText() const
{
    // Online and offline test the same flag in opposite ways, so the two counts add up to the
    // total.
    return QStringLiteral("在线 %1").arg(
        std::count_if(m_nodes.begin(), m_nodes.end(), [](const auto &n) { return n.isOnline; }));
}

QString NodesViewModel::offlineText() const
{
    return QStringLiteral("离线 %1").arg(
        std::count_if(m_nodes.begin(), m_nodes.end(), [](const auto &n) { return !n.isOnline; }));
}

void NodesViewModel::reload()
{
    if (m_api)
        startDetached(load(), QStringLiteral("[Nodes]"));
}

QCoro::Task<> NodesViewModel::load()
{
    QPointer<NodesViewModel> self(this);
    QPointer<PanelPagesApi> api = m_api;
    const quint64 load = beginLoad();
    // Stays empty if the call throws, so a failure clears the rows when it is moved into m_nodes
    // below.
    std::vector<ServerNode> nodes;
    QString error;
    try {
        nodes = co_await api->fetchNodes();
    } catch (...) {
        error = PanelPagesApi::errorText(std::current_exception());
    }
    // The newest load decides.
    if (!self || !isNewest(load))
        co_return;
    m_nodes = std::move(nodes);
    endLoad(error);
}
