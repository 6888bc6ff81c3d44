#include "widgets/accessibility/secret_field.h"

#include "widgets/accessibility/secret_field_accessible.h"

#include <QAccessible>
#include <QQuickItem>
#include <QtQml/qqml.h>

namespace {

QAccessibleInterface *secretFieldInterface(const QString &className, QObject *object)
{
    // Asked once per class up the object's hierarchy: answer for the object's own class only.
    if (!object || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto *item = qobject_cast<QQuickItem *>(object);
    const SecretField *secret = SecretField::of(item);
    if (!item || !secret || secret->label().isEmpty())
        return nullptr;
    return new SecretFieldAccessible(item);
}

// Drops the interface made for `item` so far, so the next one asked for is made afresh by the
// factories: the field's own reading while it has no label, ours once it has one. Qt Quick
// makes one as soon as the field's first accessibility event is sent, before the label's
// binding has run.
void remakeInterface(QQuickItem *item)
{
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(item))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

SecretField::SecretField(QObject *object)
    : QObject(object)
    , m_item(qobject_cast<QQuickItem *>(object))
{
    static const bool installed = [] {
        QAccessible::installFactory(&secretFieldInterface);
        return true;
    }();
    Q_UNUSED(installed)
}

SecretField *SecretField::qmlAttachedProperties(QObject *object)
{
    return new SecretField(object);
}

SecretField *SecretField::of(const QObject *item)
{
    return item ? qobject_cast<SecretField *>(qmlAttachedPropertiesObject<SecretField>(item, false))
                : nullptr;
}

void SecretField::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    const bool readingChanges = label.isEmpty() != m_label.isEmpty();
    m_label = label;
    emit labelChanged();
    if (!m_item)
        return;
    if (readingChanges)
        remakeInterface(m_item);
    QAccessibleEvent event(m_item.data(), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}
