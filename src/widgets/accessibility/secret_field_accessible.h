#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleObject>
#include <QList>
#include <QPointer>

class QQuickItem;

// What a screen reader is given of a text field with a `SecretField.label`: an editable text
// named by the label, in password mode while its text is hidden, with the field's controls
// (the eye button) as children and the focus action. Its value is the text as the screen
// shows it, so hidden text is read as mask characters; it has no text interface, so the
// typed characters are not sent to the reader with the field's text events either.
class SecretFieldAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit SecretFieldAccessible(QQuickItem *field);

    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text kind) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    QQuickItem *field() const;
    bool hidesText() const;
    QList<QQuickItem *> childItems() const;
};
