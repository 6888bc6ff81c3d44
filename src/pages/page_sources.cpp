#include "pages/page_sources.h"

#include <utility>

namespace PageSources {

namespace {

// Page name, module folder under qrc:/qt/qml. A page registered here opens both from the
// navigation and when asked for by name.
constexpr std::pair<const char *, const char *> kViews[]{
    {"DashboardView", "Tavrix/Views/Dashboard"},
    {"ShopHostView", "Tavrix/Views/Ostrel"},
    {"TicketsHostView", "Tavrix/Views/Ostrel"},
    {"OstrelPanelHostView", "Tavrix/Views/Ostrel"},
    {"PanelRegisterPage", "Tavrix/Views/Account"},
    {"PanelForgotPasswordPage", "Tavrix/Views/Account"},
    {"PanelNodesPage", "Tavrix/Views/Account"},
    {"PanelTrafficPage", "Tavrix/Views/Account"},
    {"PanelInvitesPage", "Tavrix/Views/Account"},
    {"PanelTicketsListPage", "Tavrix/Views/Tickets"},
    {"PanelCreateTicketPage", "Tavrix/Views/Tickets"},
    {"PanelTicketDetailPage", "Tavrix/Views/Tickets"},
    {"PanelPlanPurchasePage", "Tavrix/Views/Shop"},
    {"PanelOrdersListPage", "Tavrix/Views/Shop"},
    {"PanelOrderDetailPage", "Tavrix/Views/Shop"},
    {"ProxiesView", "Tavrix/Views/Proxies"},
    {"LogsView", "Tavrix/Views/Logs"},
    {"ConnectionsView", "Tavrix/Views/Connections"},
    {"RequestsView", "Tavrix/Views/Connections"},
    {"ResourcesView", "Tavrix/Views/Resources"},
    {"ScriptsView", "Tavrix/Views/Scripts"},
    {"ThemeView", "Tavrix/Views/ThemeSettings"},
    {"HotKeyView", "Tavrix/Views/HotKeys"},
    {"DeveloperView", "Tavrix/Views/Developer"},
    {"ToolsView", "Tavrix/Views/Settings"},
    {"NetworkListView", "Tavrix/Views/CoreSettings"},
    {"DnsListView", "Tavrix/Views/CoreSettings"},
    {"NtpListView", "Tavrix/Views/CoreSettings"},
    {"SnifferListView", "Tavrix/Views/CoreSettings"},
    {"TunnelListView", "Tavrix/Views/CoreSettings"},
    {"ExperimentalListView", "Tavrix/Views/CoreSettings"},
    {"GeneralSettingsPage", "Tavrix/Views/Settings"},
};

const char *folderOf(const QString &view)
{
    for (const auto &[name, folder] : kViews) {
        if (view == QLatin1String(name))
            return folder;
    }
    return nullptr;
}

} // namespace

QUrl requested(const QString &page)
{
    if (const char *folder = folderOf(page))
        return QUrl(QStringLiteral("qrc:/qt/qml/%1/%2.qml").arg(QLatin1String(folder), page));
    return {};
}

QUrl source(const QString &view)
{
    const QUrl url = requested(view);
    return url.isEmpty() ? QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/Pages/EmptyPage.qml")) : url;
}

QVariantMap properties(const QString &view, const QString &labelName)
{
    if (folderOf(view))
        return {};
    return {{QStringLiteral("name"), labelName}};
}

} // namespace PageSources
