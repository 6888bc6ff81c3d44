/*
 * Follows the window's focus to learn which fields under the scope are entered, and compares their
 * text with what it was at that moment. setScope() and componentComplete() lead to watchWindow(),
 * whose focus signal runs focusMoved() and track(); from then on a field's textChanged runs
 * update(), which rebuilds the draft and the typed flag. Draft keys are positions in a walk of the
 * item tree, so restore() relies on the fields standing in the same order as when the draft was
 * taken.
 */
#include "widgets/navigation/typed_fields.h"

#include "widgets/accessibility/secret_field.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {

// The values of TextInput.EchoMode.
constexpr int kEchoShown = 0;

// Depth first, a field before what lies inside it, in childItems() order. This order gives the
// fields their draft numbers.
void collectFields(QQuickItem *item, QList<QQuickItem *> &found)
{
    for (QQuickItem *child : item->childItems()) {
        if (TypedFields::isField(child))
            found << child;
        collectFields(child, found);
    }
}

} // namespace

TypedFields::TypedFields(QObject *parent)
    : QObject(parent)
{
}

bool TypedFields::isField(const QQuickItem *item)
{
    // Matched by class name, which also covers derived types such as the TextField and TextArea
    // controls.
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) &&
           !item->property("readOnly").toBool();
}

bool TypedFields::hidesText(const QQuickItem *item)
{
    // A multi-line edit has no echoMode, so the property is invalid there and the secret check
    // below decides.
    const QVariant echo = item->property("echoMode");
    if (echo.isValid() && echo.toInt() != kEchoShown)
        return true;
    const SecretField *secret = SecretField::of(item);
    return secret && !secret->label().isEmpty();
}

void TypedFields::setScope(QQuickItem *scope)
{
    if (scope == m_scope)
        return;
    disconnect(m_windowWatch);
    m_scope = scope;
    if (scope)
        m_windowWatch = connect(scope, &QQuickItem::windowChanged, this, &TypedFields::watchWindow);
    if (m_complete)
        watchWindow();
    emit scopeChanged();
}

void TypedFields::componentComplete()
{
    m_complete = true;
    watchWindow();
}

void TypedFields::watchWindow()
{
    QQuickWindow *window = m_scope ? m_scope->window() : nullptr;
    if (window == m_window && m_focusWatch)
        return;
    disconnect(m_focusWatch);
    m_window = window;
    if (!window)
        return;
    m_focusWatch =
        connect(window, &QQuickWindow::activeFocusItemChanged, this, &TypedFields::focusMoved);
    // The focus may already rest on a field, and no signal would tell of that.
    focusMoved();
}

void TypedFields::focusMoved()
{
    QQuickItem *item = m_window ? m_window->activeFocusItem() : nullptr;
    if (item && m_scope && m_scope->isAncestorOf(item) && isField(item))
        track(item);
}

void TypedFields::track(QQuickItem *item)
{
    // The first baseline stays: taking it again on a later focus would turn typed text into the
    // starting text.
    for (const Field &field : std::as_const(m_fields)) {
        if (field.item == item)
            return;
    }
    m_fields.append({item, item->property("text").toString()});
    // Both kinds of field tell a change of their text alike.
    connect(item, SIGNAL(textChanged()), this, SLOT(update()));
}

QList<QQuickItem *> TypedFields::fields() const
{
    QList<QQuickItem *> found;
    if (m_scope)
        collectFields(m_scope, found);
    return found;
}

void TypedFields::update()
{
    bool typed = false;
    QVariantMap draft;
    QList<QQuickItem *> all;
    for (const Field &field : std::as_const(m_fields)) {
        if (!field.item)
            continue;
        const QString text = field.item->property("text").toString();
        // Typing back to the start counts as no input: "a" to "ab" to "a" leaves no entry.
        if (text == field.before)
            continue;
        // Set before the hidden check, so a typed password makes `typed` true yet stays out of the
        // draft.
        typed = true;
        if (hidesText(field.item))
            continue;
        if (all.isEmpty())
            all = fields();
        // A tracked field that has left the scope or become read-only is not in the list (-1) and
        // gets no entry.
        if (const qsizetype at = all.indexOf(field.item); at >= 0)
            draft.insert(QString::number(at), text);
    }
    if (draft != m_draft) {
        m_draft = draft;
        emit draftChanged();
    }
    if (typed != m_typed) {
        m_typed = typed;
        emit typedChanged();
    }
}

void TypedFields::restore(const QVariantMap &fields)
{
    if (!m_scope)
        return;
    // A weak pointer, since handlers that run on the changes below could delete the item.
    QPointer<QQuickItem> focused = m_window ? m_window->activeFocusItem() : nullptr;
    const QList<QQuickItem *> all = this->fields();
    for (auto kept = fields.cbegin(); kept != fields.cend(); ++kept) {
        bool number = false;
        const int at = kept.key().toInt(&number);
        // The draft may not fit the present fields: with 3 of them, the keys "3", "-1" and "x" are
        // skipped.
        if (!number || at < 0 || at >= all.size() || hidesText(all[at]))
            continue;
        QQuickItem *item = all[at];
        // Before the text is set, or the restored text could become the baseline and not count as
        // typed.
        track(item);
        // As the user typed it: into the field, which has the focus, so that what the dialog
        // does with typed text (checks, its form) follows.
        item->forceActiveFocus(Qt::OtherFocusReason);
        item->setProperty("text", kept.value().toString());
    }
    if (focused)
        focused->forceActiveFocus(Qt::OtherFocusReason);
    update();
}
