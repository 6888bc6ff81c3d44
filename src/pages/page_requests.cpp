#include "pages/page_requests.h"

#include "common/desktop/app_navigator.h"
#include "widgets/navigator.h"
#include "widgets/route.h"

#include <QHash>

PageRequests::PageRequests(AppNavigator &requests, Navigator &navigator, QObject *parent)
    : QObject(parent)
    , m_requests(&requests)
    , m_navigator(&navigator)
{
    connect(&requests, &AppNavigator::pageRequested, this, &PageRequests::open);
}

QUrl PageRequests::pageUrl(const QString &page)
{
    // The panel's own pages by name, with the folder of their module under qrc:/qt/qml.
    static const QHash<QString, QString> kPages{
        {QStringLiteral("PanelRegisterPage"), QStringLiteral("Tavrix/Views/Account")},
        {QStringLiteral("PanelForgotPasswordPage"), QStringLiteral("Tavrix/Views/Account")},
        {QStringLiteral("PanelNodesPage"), QStringLiteral("Tavrix/Views/Account")},
        {QStringLiteral("PanelTrafficPage"), QStringLiteral("Tavrix/Views/Account")},
        {QStringLiteral("PanelInvitesPage"), QStringLiteral("Tavrix/Views/Account")},
    };
    const QString folder = kPages.value(page);
    if (folder.isEmpty())
        return {};
    return QUrl(QStringLiteral("qrc:/qt/qml/%1/%2.qml").arg(folder, page));
}

void PageRequests::open(int requestId, const QString &page, const QVariantMap &properties)
{
    const QUrl url = pageUrl(page);
    Route *route = url.isEmpty() || !m_navigator
                       ? nullptr
                       : m_navigator->showExtend(nullptr, url, properties,
                                                 Navigator::ExtendProps{.forceFull = true});
    if (!route) {
        m_requests->finish(requestId);
        return;
    }
    connect(route, &Route::done, this, [requests = m_requests, requestId](const QVariant &value) {
        if (requests)
            requests->finish(requestId, value);
    });
}
