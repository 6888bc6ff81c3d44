#include "widgets/icons/icon_theme.h"

#include <QQuickItem>
#include <QtQml/qqml.h>

namespace {
IconTheme *existingThemeOf(QQuickItem *item)
{
    return qobject_cast<IconTheme *>(qmlAttachedPropertiesObject<IconTheme>(item, false));
}
} // namespace

IconTheme::IconTheme(QObject *object)
    : QObject(object)
    , m_item(qobject_cast<QQuickItem *>(object))
{
    resolve();
}

IconTheme *IconTheme::qmlAttachedProperties(QObject *object)
{
    return new IconTheme(object);
}

void IconTheme::setColor(const QColor &color)
{
    if (m_ownColor == color)
        return;
    m_ownColor = color;
    ownValuesChanged();
}

void IconTheme::resetColor()
{
    if (!m_ownColor)
        return;
    m_ownColor.reset();
    ownValuesChanged();
}

void IconTheme::setSize(qreal size)
{
    if (m_ownSize == size)
        return;
    m_ownSize = size;
    ownValuesChanged();
}

void IconTheme::resetSize()
{
    if (!m_ownSize)
        return;
    m_ownSize.reset();
    ownValuesChanged();
}

// Takes the own values, else the nearest ones set above. Watches every item up the chain for a
// new parent and every theme met on the way for new values, so the result follows the tree.
void IconTheme::resolve()
{
    for (const auto &connection : m_watches)
        disconnect(connection);
    m_watches.clear();

    std::optional<QColor> color = m_ownColor;
    std::optional<qreal> size = m_ownSize;
    for (QQuickItem *item = m_item; item; item = item->parentItem()) {
        watch(item, &QQuickItem::parentChanged);
        if (item == m_item)
            continue;
        if (IconTheme *above = existingThemeOf(item)) {
            watch(above, &IconTheme::changed);
            if (!color)
                color = above->m_ownColor;
            if (!size)
                size = above->m_ownSize;
        }
        if (color && size)
            break;
    }
    if (color == m_color && size == m_size)
        return;
    m_color = color;
    m_size = size;
    emit changed();
}

// Themes created below before this one existed do not watch it yet: tell them.
void IconTheme::ownValuesChanged()
{
    resolve();
    if (!m_item)
        return;
    std::vector<QQuickItem *> pending(m_item->childItems().cbegin(), m_item->childItems().cend());
    while (!pending.empty()) {
        QQuickItem *item = pending.back();
        pending.pop_back();
        if (IconTheme *below = existingThemeOf(item))
            below->resolve();
        const auto children = item->childItems();
        pending.insert(pending.end(), children.cbegin(), children.cend());
    }
}
