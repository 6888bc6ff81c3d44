#include "widgets/lists/scroll_bar_name.h"

#include <QMetaProperty>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// The `title` text property of `item`, if it has one.
QMetaProperty titleProperty(const QQuickItem *item)
{
    const QMetaObject *meta = item->metaObject();
    const int index = meta->indexOfProperty("title");
    if (index < 0)
        return {};
    const QMetaProperty property = meta->property(index);
    return property.metaType() == QMetaType::fromType<QString>() ? property : QMetaProperty();
}

} // namespace

QMetaMethod ScrollBarName::resolveSlot() const
{
    return staticMetaObject.method(staticMetaObject.indexOfSlot("resolve()"));
}

void ScrollBarName::setScrollBar(QQuickItem *scrollBar)
{
    if (m_scrollBar == scrollBar)
        return;
    m_scrollBar = scrollBar;
    emit scrollBarChanged();
    resolve();
}

// Watches every item on the way up for a new parent and every title met for a change, so the
// name follows the tree.
void ScrollBarName::resolve()
{
    for (const auto &connection : m_watches)
        disconnect(connection);
    m_watches.clear();

    QString name;
    for (QQuickItem *item = m_scrollBar; item; item = item->parentItem()) {
        m_watches.push_back(
            connect(item, &QQuickItem::parentChanged, this, &ScrollBarName::resolve));
        if (item == m_scrollBar)
            continue;
        const QMetaProperty title = titleProperty(item);
        if (!title.isValid())
            continue;
        if (title.hasNotifySignal())
            m_watches.push_back(connect(item, title.notifySignal(), this, resolveSlot()));
        name = title.read(item).toString();
        if (!name.isEmpty())
            break;
    }
    // Outside any titled page (a view shown alone), the window's title.
    if (name.isEmpty() && m_scrollBar && m_scrollBar->window()) {
        QQuickWindow *window = m_scrollBar->window();
        m_watches.push_back(
            connect(window, &QWindow::windowTitleChanged, this, &ScrollBarName::resolve));
        name = window->title();
    }
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged();
}
