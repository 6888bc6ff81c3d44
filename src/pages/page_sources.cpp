#include "pages/page_sources.h"

#include <array>
#include <utility>

namespace PageSources {

namespace {

// View name, module folder under qrc:/qt/qml.
constexpr std::array<std::pair<const char *, const char *>, 7> kViews{{
    {"ShopHostView", "Tavrix/Views/Ostrel"},
    {"TicketsHostView", "Tavrix/Views/Ostrel"},
    {"OstrelPanelHostView", "Tavrix/Views/Ostrel"},
    {"LogsView", "Tavrix/Views/Logs"},
    {"ConnectionsView", "Tavrix/Views/Connections"},
    {"RequestsView", "Tavrix/Views/Connections"},
    {"ResourcesView", "Tavrix/Views/Resources"},
}};

const char *folderOf(const QString &view)
{
    for (const auto &[name, folder] : kViews) {
        if (view == QLatin1String(name))
            return folder;
    }
    return nullptr;
}

} // namespace

QUrl source(const QString &view)
{
    if (const char *folder = folderOf(view))
        return QUrl(QStringLiteral("qrc:/qt/qml/%1/%2.qml").arg(QLatin1String(folder), view));
    return QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/Pages/EmptyPage.qml"));
}

QVariantMap properties(const QString &view, const QString &labelName)
{
    if (folderOf(view))
        return {};
    return {{QStringLiteral("name"), labelName}};
}

} // namespace PageSources
