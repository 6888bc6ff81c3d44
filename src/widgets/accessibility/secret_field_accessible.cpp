/*
 * Answers a screen reader's questions about one text field by reading the live Qt Quick item at
 * the time of the call; nothing is cached here. The name comes from the attached SecretField, the
 * description from Qt Quick's own attached object and the value from the field's display text.
 * hidesText() decides both whether the value is masked and whether the password state is set, so
 * the two agree. The child methods share childItems(), which keeps their indexes consistent.
 * Callers need the field to be alive, because its properties are read without a null check.
 */
#include "widgets/accessibility/secret_field_accessible.h"

#include "widgets/accessibility/item_node.h"
#include "widgets/accessibility/secret_field.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {

// The values of TextInput.EchoMode.
constexpr int kNormalEcho = 0;

bool readable(QQuickItem *item)
{
    return QAccessible::queryAccessibleInterface(item) != nullptr;
}

// The nearest readable items below `item`, in paint order, as Qt Quick lists an item's
// children for a reader: items it does not read are passed through.
void collectReadable(QQuickItem *item, QList<QQuickItem *> &found)
{
    // A readable child ends the descent on its branch, since its own interface lists what lies
    // below it. A plain row holding two buttons is thus skipped and both buttons are found.
    for (QQuickItem *child : item->childItems()) {
        if (readable(child))
            found << child;
        else
            collectReadable(child, found);
    }
}

// Qt Quick's own attached `Accessible` object of the item, for what the field's QML sets.
const QObject *qtAccessibleOf(const QQuickItem *item)
{
    // These are QObject children, not visual ones. The attached class is private to Qt Quick, so
    // it is recognised by its class name instead of a cast.
    for (const QObject *child : item->children()) {
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    }
    return nullptr;
}

} // namespace

SecretFieldAccessible::SecretFieldAccessible(QQuickItem *field)
    : QAccessibleObject(field)
{
}

QQuickItem *SecretFieldAccessible::field() const
{
    // The cast holds because the constructor accepts only a QQuickItem.
    return static_cast<QQuickItem *>(object());
}

bool SecretFieldAccessible::hidesText() const
{
    // Every mode but Normal counts as hidden. The property is read by name, so the field needs no
    // particular C++ class.
    return field()->property("echoMode").toInt() != kNormalEcho;
}

QWindow *SecretFieldAccessible::window() const
{
    return field()->window();
}

QAccessibleInterface *SecretFieldAccessible::parent() const
{
    return readableParentOf(field());
}

QList<QQuickItem *> SecretFieldAccessible::childItems() const
{
    QList<QQuickItem *> found;
    collectReadable(field(), found);
    return found;
}

QAccessibleInterface *SecretFieldAccessible::child(int index) const
{
    const QList<QQuickItem *> items = childItems();
    return index >= 0 && index < items.size() ? QAccessible::queryAccessibleInterface(items[index])
                                              : nullptr;
}

int SecretFieldAccessible::childCount() const
{
    return int(childItems().size());
}

int SecretFieldAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    // An interface with no item behind it casts to null, which is not in the list, so the result
    // is -1.
    return int(childItems().indexOf(qobject_cast<QQuickItem *>(child->object())));
}

QString SecretFieldAccessible::text(QAccessible::Text kind) const
{
    switch (kind) {
    case QAccessible::Name:
        if (const SecretField *secret = SecretField::of(field()))
            return secret->label();
        return {};
    case QAccessible::Description:
        if (const QObject *qtAccessible = qtAccessibleOf(field()))
            return qtAccessible->property("description").toString();
        return {};
    case QAccessible::Value: {
        QString shown = field()->property("displayText").toString();
        if (!hidesText())
            return shown;
        // Mask characters only, whatever the field shows while it is being edited.
        const QString mask = field()->property("passwordCharacter").toString();
        // One mask character stands for each character displayed: five displayed characters with
        // no passwordCharacter set give five bullets.
        return QString(shown.size(), mask.isEmpty() ? QChar(0x2022) : mask.front());
    }
    default:
        return {};
    }
}

QRect SecretFieldAccessible::rect() const
{
    return screenRectOf(field());
}

QAccessible::Role SecretFieldAccessible::role() const
{
    return QAccessible::EditableText;
}

QAccessible::State SecretFieldAccessible::state() const
{
    QQuickItem *item = field();
    QAccessible::State state;
    const QQuickWindow *window = item->window();
    // isVisible() already takes hidden ancestors into account, while opacity() is the item's own
    // value only.
    state.invisible =
        !window || !window->isVisible() || !item->isVisible() || qFuzzyIsNull(item->opacity());
    state.disabled = !item->isEnabled();
    state.focusable = item->activeFocusOnTab();
    state.focused = item->hasActiveFocus();
    state.readOnly = item->property("readOnly").toBool();
    state.editable = !state.readOnly;
    state.passwordEdit = hidesText();
    return state;
}

void *SecretFieldAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The class has two bases, so the cast to the action base must come before the conversion to
    // void*; otherwise the pointer could address the wrong base.
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

QStringList SecretFieldAccessible::actionNames() const
{
    if (!field()->isEnabled())
        return {};
    return {setFocusAction()};
}

void SecretFieldAccessible::doAction(const QString &actionName)
{
    // The field may have been disabled since the reader fetched the action names, so it is checked
    // again.
    if (actionName == setFocusAction() && field()->isEnabled())
        field()->forceActiveFocus(Qt::OtherFocusReason);
}

QStringList SecretFieldAccessible::keyBindingsForAction(const QString &) const
{
    return {};
}
