#include "widgets/accessibility/reader_shield.h"

#include "widgets/accessibility/item_node.h"
#include "widgets/accessibility/shielded_accessible.h"
#include "widgets/widgets_log.h"

#include <QAccessible>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>

namespace {

// Set on a shielded item, so that the factory below reads it as one hidden node.
const char *const kShielded = "tavrixReaderShielded";

QAccessibleInterface *shieldedInterface(const QString &className, QObject *object)
{
    // Asked once per class up the object's hierarchy: answer for the object's own class only.
    if (!object || className != QLatin1String(object->metaObject()->className()) ||
        !ReaderShield::shields(object))
        return nullptr;
    auto *item = qobject_cast<QQuickItem *>(object);
    return item ? new ShieldedAccessible(item) : nullptr;
}

// Qt Quick's own attached `Accessible` object of the item, if it has one.
QObject *accessibleAttachedOf(const QQuickItem *item)
{
    for (QObject *child : item->children()) {
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    }
    return nullptr;
}

// Whether a reader is given the item itself (its own node) or passes through it to what lies
// under it. Sets `Accessible.ignored`, made through the item's own imports where the item has
// no attached object yet.
bool setIgnored(QQuickItem *item, bool ignored)
{
    if (QObject *attached = accessibleAttachedOf(item))
        return attached->setProperty("ignored", ignored);
    QQmlProperty property(item, QStringLiteral("Accessible.ignored"), qmlContext(item));
    return property.isValid() && property.write(ignored);
}

// Drops the interface made for `item` so far when it is (or is not) a shielded one, so that the
// next one asked for is made afresh by the factories.
void dropInterface(QQuickItem *item, bool shielded)
{
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(item);
    if (made && (dynamic_cast<ShieldedAccessible *>(made) != nullptr) == shielded)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

// Tells a reader that is listening that the children of the node above `item` changed.
void announceReorder(QQuickItem *item)
{
    if (!QAccessible::isActive())
        return;
    if (QAccessibleInterface *above = readableParentOf(item)) {
        QAccessibleEvent event(above, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace

ReaderShield::ReaderShield(QObject *parent)
    : QObject(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(&shieldedInterface);
        return true;
    }();
    Q_UNUSED(installed)
}

ReaderShield::~ReaderShield()
{
    unshield();
}

bool ReaderShield::shields(const QObject *item)
{
    return item && item->property(kShielded).toBool();
}

void ReaderShield::setItem(QQuickItem *item)
{
    if (item == m_item)
        return;
    unshield();
    m_item = item;
    if (m_active)
        shield();
    emit itemChanged();
}

void ReaderShield::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (active)
        shield();
    else
        unshield();
    emit activeChanged();
}

void ReaderShield::shield()
{
    QQuickItem *item = m_item;
    if (!item || m_applied)
        return;
    const QObject *attached = accessibleAttachedOf(item);
    m_wasIgnored = !attached || attached->property("ignored").toBool();
    item->setProperty(kShielded, true);
    if (!setIgnored(item, false)) {
        item->setProperty(kShielded, QVariant());
        qCWarning(lcWidgets) << "ReaderShield: cannot make" << item << "a node of its own";
        return;
    }
    dropInterface(item, false);
    m_applied = true;
    announceReorder(item);
}

void ReaderShield::unshield()
{
    QQuickItem *item = m_item;
    if (!m_applied)
        return;
    m_applied = false;
    if (!item)
        return;
    item->setProperty(kShielded, QVariant());
    dropInterface(item, true);
    setIgnored(item, m_wasIgnored);
    announceReorder(item);
}
