/*
 * Emits scrollToEnd when following is switched on or the data differs from the stored elements,
 * and stays silent until the component is complete.
 */
#include "widgets/lists/follow_end_tracker.h"

#include <QJSValue>
#include <QMetaObject>

namespace {
QVariantList elementsOf(const QVariant &data)
{
    // An array assigned from QML can arrive wrapped in a QJSValue, which is unwrapped before it is
    // read as a list.
    if (data.canConvert<QJSValue>())
        return data.value<QJSValue>().toVariant().toList();
    return data.toList();
}
} // namespace

FollowEndTracker::FollowEndTracker(QObject *parent)
    : QObject(parent)
{
}

void FollowEndTracker::setEnable(bool enable)
{
    if (enable == m_enable)
        return;
    m_enable = enable;
    emit enableChanged();
    if (m_complete && enable)
        emit scrollToEnd(true);
}

void FollowEndTracker::setDataSource(const QVariant &data)
{
    QVariantList elements = elementsOf(data);
    m_data = data;
    // QVariantList compares length and every element in order.
    const bool changed = elements != m_elements;
    // Stored even while following is off, so a later assignment is compared with the latest data.
    m_elements = std::move(elements);
    emit dataSourceChanged();
    if (m_complete && m_enable && changed)
        emit scrollToEnd(false);
}

void FollowEndTracker::layOut(QObject *view)
{
    // The method is looked up first because invokeMethod warns when the object lacks it.
    if (view && view->metaObject()->indexOfMethod("forceLayout()") >= 0)
        QMetaObject::invokeMethod(view, "forceLayout");
}
