#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QKeyEvent;
class QQuickWindow;

// Return and the keypad's Enter press the button that has the keyboard's focus, as Space does:
// in a window holding one, either key goes to that button as Space would (pressed on the key's
// press, clicked on its release). A button is a control a screen reader is told is one (a push,
// check or radio button, a tab, a menu entry, a list row that acts); text fields, lists and
// boxes keep the keys for themselves, and a key with a modifier (Ctrl+Return) is left alone.
// Every ThemedApplicationWindow holds one, so no control adds the keys by hand.
class ButtonKeys : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ButtonKeys(QQuickItem *parent = nullptr);
    ~ButtonKeys() override;

    // Whether Return and Enter act as Space on `item`.
    static bool pressesOnEnter(const QQuickItem *item);

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWindow(QQuickWindow *window);
    bool asSpace(QKeyEvent *event);

    QPointer<QQuickWindow> m_window;
    // The button a translated press went to: its release goes there as well.
    QPointer<QQuickItem> m_pressed;
};
