/*
 * Resolves page names through the page table; source() and properties() test the same lookup, so
 * the empty page and its "name" property go together.
 */
#include "pages/page_sources.h"

#include "widgets/navigation/page_table.h"

namespace PageSources {

QUrl requested(const QString &page)
{
    return PageTable::url(page);
}

QUrl source(const QString &view)
{
    const QUrl url = requested(view);
    return url.isEmpty() ? QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/Pages/EmptyPage.qml")) : url;
}

QVariantMap properties(const QString &view, const QString &labelName)
{
    if (!requested(view).isEmpty())
        return {};
    return {{QStringLiteral("name"), labelName}};
}

} // namespace PageSources
