/*
 * Maps a view's name to the resource URL of its QML file through one constant table of name and
 * module folder. The file name is the view name itself, so a row only has to say which module
 * holds it. A view missing from the table cannot be opened by name, and a wrong folder shows up
 * only when the component is loaded, because nothing here checks that the file exists.
 */
#include "widgets/navigation/page_table.h"

#include <utility>

namespace PageTable {

namespace {

// View name, module folder under qrc:/qt/qml.
constexpr std::pair<const char *, const char *> kViews[]{
    {"LoginPage", "Tavrix/Views/Ostrel"},
    {"DashboardView", "Tavrix/Views/Dashboard"},
    {"ShopHostView", "Tavrix/Views/Ostrel"},
    {"TicketsHostView", "Tavrix/Views/Ostrel"},
    {"OstrelPanelHostView", "Tavrix/Views/Ostrel"},
    {"PanelAccountStandalone", "Tavrix/Views/Account"},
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
    {"ProxiesSettingsSheet", "Tavrix/Views/ProxiesSettings"},
    {"ProxiesAdvancedSettings", "Tavrix/Views/ProxiesSettings"},
    {"IconConfigView", "Tavrix/Views/ProxiesSettings"},
    {"ProvidersView", "Tavrix/Views/Providers"},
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
    {"NetworkRowsSheet", "Tavrix/Views/CoreSettings"},
    {"DnsListView", "Tavrix/Views/CoreSettings"},
    {"NtpListView", "Tavrix/Views/CoreSettings"},
    {"SnifferListView", "Tavrix/Views/CoreSettings"},
    {"TunnelListView", "Tavrix/Views/CoreSettings"},
    {"ExperimentalListView", "Tavrix/Views/CoreSettings"},
    {"GeneralSettingsPage", "Tavrix/Views/Settings"},
    {"MessageDialog", "Tavrix/Widgets"},
};

} // namespace

QUrl url(const QString &name)
{
    // A linear, case-sensitive search in which the first matching row wins, so names have to be
    // unique. "LogsView" finds "Tavrix/Views/Logs" and gives
    // qrc:/qt/qml/Tavrix/Views/Logs/LogsView.qml.
    for (const auto &[view, folder] : kViews) {
        if (name == QLatin1String(view))
            return QUrl(QStringLiteral("qrc:/qt/qml/%1/%2.qml").arg(QLatin1String(folder), name));
    }
    // An empty QUrl is not valid, which callers can test; PageComponents::preload() ignores it.
    return {};
}

QStringList names()
{
    QStringList all;
    // Names come out in table order, and each one is accepted by url().
    for (const auto &entry : kViews)
        all << QLatin1String(entry.first);
    return all;
}

} // namespace PageTable
