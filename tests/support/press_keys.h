#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QString>
#include <QTest>
#include <Qt>

// The keys that press a focused button, as a user gives them: Return, the keypad's Enter (which
// comes with the keypad modifier) and Space. A keyboard table has a row for each.
struct PressKey {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

inline const PressKey kPressKeys[] = {{"Return", Qt::Key_Return, Qt::NoModifier},
                                      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
                                      {"Space", Qt::Key_Space, Qt::NoModifier}};

// Gives `control` the keyboard's focus as Tab does and presses `key` on its window (press and
// release): how often the control reported `clicked`; -1 when it has no such signal or could
// not take the focus.
inline int clicksFromKey(QQuickWindow *window, QQuickItem *control, const PressKey &key)
{
    QSignalSpy clicked(control, SIGNAL(clicked()));
    if (!clicked.isValid())
        return -1;
    control->forceActiveFocus(Qt::TabFocusReason);
    if (!control->hasActiveFocus())
        return -1;
    QTest::keyClick(window, key.key, key.modifiers);
    return int(clicked.size());
}

// A row's name: the control's kind, then the key.
inline QString pressRowName(const char *kind, const PressKey &key)
{
    return QStringLiteral("%1, %2").arg(QLatin1String(kind), QLatin1String(key.name));
}
