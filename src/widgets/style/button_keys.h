#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QKeyEvent;
class QQuickItem;
class QQuickWindow;

// Return and the keypad's Enter press the button that has the keyboard's focus, as Space does,
// in every window of the application: either key goes to that button as Space would (pressed
// on the key's press, clicked on its release). A button is a control a screen reader is told is
// one (a push, check or radio button, a tab, a menu entry, a list row that acts); text fields,
// lists and boxes keep the keys for themselves, and a key with a modifier (Ctrl+Return) is left
// alone. It filters the application's events from the moment the application object exists
// (wherever this library is linked), so no control adds the keys by hand.
class ButtonKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ButtonKeys acts on every window of the application by itself.")

public:
    explicit ButtonKeys(QObject *parent = nullptr);

    // Whether Return and Enter act as Space on `item`.
    static bool pressesOnEnter(const QQuickItem *item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool asSpace(QQuickWindow *window, QKeyEvent *event);

    // The button a translated press went to: its release goes there as well.
    QPointer<QQuickItem> m_pressed;
};
