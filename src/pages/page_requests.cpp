/*
 * Bridges the app navigator's pageRequested signal to the widget navigator: open() looks the name
 * up, shows the page, and reports back through finish() under the request's own id.
 */
#include "pages/page_requests.h"

#include "common/desktop/app_navigator.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/page_table.h"
#include "widgets/navigation/route.h"

PageRequests::PageRequests(AppNavigator &requests, Navigator &navigator, QObject *parent)
    : QObject(parent)
    , m_requests(&requests)
    , m_navigator(&navigator)
{
    connect(&requests, &AppNavigator::pageRequested, this, &PageRequests::open);
}

void PageRequests::open(int requestId, const QString &page, const QVariantMap &properties)
{
    const QUrl url = PageTable::url(page);
    Route *route = url.isEmpty() || !m_navigator
                       ? nullptr
                       : m_navigator->showExtend(nullptr, url, properties,
                                                 Navigator::ExtendProps{.forceFull = true});
    // Null stands for an unknown name, a navigator already destroyed, or a showExtend() that gave
    // no route.
    if (!route) {
        m_requests->finish(requestId);
        return;
    }
    // The page may close long after open() has returned, so the lambda carries the id and a
    // guarded pointer that turns null with the app navigator.
    connect(route, &Route::done, this, [requests = m_requests, requestId](const QVariant &value) {
        if (requests)
            requests->finish(requestId, value);
    });
}
